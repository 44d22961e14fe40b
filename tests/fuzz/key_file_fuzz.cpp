// libFuzzer target: any bytes as a settings key file, through KeyFileText, with GLib's own
// loader as the judge of what is written. For every input:
//  - GLib's loader takes the text written back, whatever was read;
//  - every value GLib finds in it is the value this reader found in the input, and finds
//    there again: a parse, a save and a parse give the same values;
//  - the text written is read back without an unreadable line and written back unchanged;
//  - a value set (name and text from the input too, when a key file can hold them) reads
//    back the same through this reader and through GLib, and so does its removal.
// Build: see CMakeLists.txt; run: key_file_fuzz -max_total_time=30 tests/fuzz/key_file_corpus
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/linux/key_file_text.h"

namespace {

using dorvane::KeyFileText;

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "key_file_fuzz: %s\n--- text written ---\n", what);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fprintf(stderr, "\n---\n");
    __builtin_trap();
}

// GLib's reading of the text; none when it refuses the file.
GKeyFile* LoadWithGlib(const std::string& text) {
    GKeyFile* keys = g_key_file_new();
    if (!g_key_file_load_from_data(keys, text.data(), text.size(), G_KEY_FILE_KEEP_COMMENTS,
                                   nullptr)) {
        g_key_file_unref(keys);
        return nullptr;
    }
    return keys;
}

// A raw value up to a zero byte: GLib keeps values as C strings.
std::string UpToZero(const std::string& raw) {
    return raw.substr(0, raw.find('\0'));
}

void CheckEveryValue(GKeyFile* keys, const KeyFileText& read, const KeyFileText& reread,
                     const std::string& text) {
    gchar** groups = g_key_file_get_groups(keys, nullptr);
    for (gchar** g = groups; *g != nullptr; ++g) {
        gchar** names = g_key_file_get_keys(keys, *g, nullptr, nullptr);
        for (gchar** k = names; names != nullptr && *k != nullptr; ++k) {
            gchar* value = g_key_file_get_value(keys, *g, *k, nullptr);
            const std::optional<std::string> first = read.rawValue(*g, *k);
            const std::optional<std::string> again = reread.rawValue(*g, *k);
            if (!first || UpToZero(*first) != value) Fail("GLib reads a value not read", text);
            if (!again || *again != *first) Fail("a value changed on the way back", text);
            g_free(value);
        }
        g_strfreev(names);
    }
    g_strfreev(groups);
}

// GLib's text of group/name in the text, when it reads it as a string.
std::optional<std::string> GlibString(const std::string& text, const std::string& name) {
    GKeyFile* keys = LoadWithGlib(text);
    if (keys == nullptr) Fail("GLib refuses the file after a set", text);
    std::optional<std::string> result;
    if (gchar* value = g_key_file_get_string(keys, "Dorvane", name.c_str(), nullptr)) {
        result = value;
        g_free(value);
    }
    g_key_file_unref(keys);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(24);
    const std::string value = input.ConsumeRandomLengthString(48);
    const std::string file = input.ConsumeRemainingBytesAsString();

    KeyFileText read = KeyFileText::Parse(file);
    const std::string text = read.text();
    GKeyFile* keys = LoadWithGlib(text);
    if (keys == nullptr) Fail("GLib refuses the file written", text);
    const KeyFileText reread = KeyFileText::Parse(text);
    if (!reread.unreadableLines().empty()) Fail("the file written has unreadable lines", text);
    if (reread.text() != text) Fail("the file written changes when written again", text);
    CheckEveryValue(keys, read, reread, text);
    g_key_file_unref(keys);

    if (!dorvane::IsStorableKeyName(name)) return 0;
    const std::optional<std::string> escaped = dorvane::EscapeKeyFileValue(value);
    if (!escaped) return 0;
    read.set("Dorvane", name, *escaped);
    const std::string set = read.text();
    const std::optional<std::string> stored = KeyFileText::Parse(set).rawValue("Dorvane", name);
    if (!stored || dorvane::UnescapeKeyFileValue(*stored) != value)
        Fail("a value set reads back otherwise", set);
    if (GlibString(set, name) != value) Fail("GLib reads a value set otherwise", set);
    read.remove("Dorvane", name);
    const std::string removed = read.text();
    if (KeyFileText::Parse(removed).rawValue("Dorvane", name))
        Fail("a removed value is still there", removed);
    if (GlibString(removed, name)) Fail("GLib still reads a removed value", removed);
    return 0;
}
