// first-settings: writes the clock's first settings as NSIS instructions, for
// the Windows installer, so that the installer and a first start write the
// same values from one list.
//
//   first-settings --key 'Software\Meltrin\Dorvane' --data-dir '$INSTDIR\' --out FILE.nsh
//
// Each value becomes one WriteRegStr line (UTF-8 with a byte order mark, which
// makensis reads as Unicode). The data folder is written as given, so it may
// name an NSIS variable; every other text is escaped for NSIS.
#include <fstream>
#include <iostream>
#include <string>

#include "settings/first_values.h"

namespace {

// The text as an NSIS string in double quotes: "$" starts a variable and "$\""
// is a quote, so both are escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '$')
            out += "$$";
        else if (c == '"')
            out += "$\\\"";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    std::string key, dataDir, outPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--key")
            key = argv[i + 1];
        else if (option == "--data-dir")
            dataDir = argv[i + 1];
        else if (option == "--out")
            outPath = argv[i + 1];
    }
    if (key.empty() || dataDir.empty() || outPath.empty() || argc != 7) {
        std::cerr << "usage: first-settings --key KEY --data-dir DIR --out FILE.nsh\n";
        return 2;
    }
    std::ofstream out(outPath, std::ios::binary);
    out << "\xEF\xBB\xBF; The clock's first settings, written by tools/first-settings.\n";
    // The data folder is the only text left unescaped: it names an installer variable.
    const std::string marker = "\x01";
    for (const auto& [name, text] : dorvane::FirstValues(marker)) {
        std::string value = Quoted(text);
        if (auto at = value.find(marker); at != std::string::npos) value.replace(at, 1, dataDir);
        out << "WriteRegStr HKCU " << Quoted(key) << " " << Quoted(name) << " " << value << "\n";
    }
    out.close();
    if (!out) {
        std::cerr << "first-settings: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
