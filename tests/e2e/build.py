"""Finding the built program and tools: DORVANE_BIN and COMPOSE_FACE when set, else the
newest build-* folder of the repository that holds them."""

import os
import shutil

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def find_build_file(env_name, rel):
    explicit = os.environ.get(env_name)
    if explicit:
        return explicit
    candidates = []
    for d in os.listdir(REPO):
        if d == "build" or d.startswith("build-"):
            p = os.path.join(REPO, d, rel)
            if os.path.isfile(p) and os.access(p, os.X_OK):
                candidates.append(p)
    if not candidates:
        return None
    return max(candidates, key=os.path.getmtime)


def dorvane_binary():
    return find_build_file("DORVANE_BIN", "src/platform/qt/dorvane")


def copy_program(folder):
    """Copies the program and its sound module, which the build puts beside it, into
    folder (made if needed); returns the copy's path. Its pictures and sounds are the
    caller's to add."""
    os.makedirs(folder, exist_ok=True)
    binary = shutil.copy2(dorvane_binary(), os.path.join(folder, "dorvane"))
    shutil.copy2(os.path.join(os.path.dirname(dorvane_binary()), "dorvane-sound.so"), folder)
    return binary


def compose_face_binary():
    return find_build_file("COMPOSE_FACE", "tools/compose-face")
