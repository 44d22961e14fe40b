"""The clock's settings file: the keys, writing a [Dorvane] group, and reading one back as
GLib's keyfile wrote it (its escapes undone)."""

import os


SETTINGS_KEYS = ["Alarme", "Démarrage", "Position", "Haut", "Gauche", "Boucle", "Son", "Heure",
                 "Minutes", "Couleur", "Bouton", "Décalage"]


def default_settings(**over):
    s = {
        "Alarme": "Désactivée",
        "Démarrage": "Manuel",
        "Position": "Libre",
        "Haut": "200",
        "Gauche": "300",
        "Boucle": "Désactivée",
        "Son": "",
        "Heure": "07",
        "Minutes": "30",
        "Couleur": "Marine",
        "Bouton": "Affiché",
        "Décalage": "57",
    }
    s.update(over)
    return s


def write_settings(path, values):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("[Dorvane]\n")
        for k, v in values.items():
            f.write("%s=%s\n" % (k, v))


def read_settings(path):
    """Reads the [Dorvane] group of a GLib keyfile, undoing its escapes."""
    values = {}
    group = None
    with open(path, "rb") as f:
        raw = f.read()
    for raw_line in raw.split(b"\n"):
        # A comment keeps whatever bytes the user wrote (a line the clock could not read
        # stays as one); anywhere else a UnicodeDecodeError is a real fault.
        if raw_line.lstrip().startswith(b"#"):
            continue
        line = raw_line.decode("utf-8")
        if line.endswith("\r"):
            line = line[:-1]
        if not line.strip():
            continue
        if line.startswith("["):
            group = line.strip()[1:-1]
            continue
        if group != "Dorvane" or "=" not in line:
            continue
        k, v = line.split("=", 1)
        values[k.rstrip()] = _keyfile_unescape(v.lstrip())
    return values


def _keyfile_unescape(v):
    out, i = [], 0
    while i < len(v):
        c = v[i]
        if c == "\\" and i + 1 < len(v):
            n = v[i + 1]
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)
