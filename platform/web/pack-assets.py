#!/usr/bin/env python3
"""Assembles the page in one folder: the shell (index.html and its scripts), the phone features, the
compiled program, and the asset folder and content data packed by group. The first group holds what
the first screens draw and is fetched before the app starts; the others are fetched in the background
once the first frame is up (a script waits for all of them). Each group is one file of concatenated
bytes; assets.json lists the groups with each file's path, offset and size, and their gzip sizes."""

import argparse
import gzip
import json
import os
import shutil
import sys

# The first group: the catalogue, the fonts, the interface pictures and sounds, and the data files.
CORE = ["catalogue.json", "fonts/", "ui/", "sounds/ui/", "backgrounds/Other_Gameplay_Gun_Background1.jpg"]
# The rest, in the order they are fetched.
LATER = ["gameplay/", "atlases/", "backgrounds/", "effects/", "sounds/gun/", "sounds/taser/", "sounds/clipper/",
         "sounds/bomb/", "sounds/", "video/", ""]


def files_below(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def group_of(path):
    for prefix in CORE:
        if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
            return "core"
    for prefix in LATER:
        if prefix == "" or path.startswith(prefix):
            return prefix.strip("/").replace("/", "-") or "other"
    return "other"


def write_group(out_dir, name, entries):
    """entries: [(page path, source file)]. Returns the group's index entry."""
    blob = bytearray()
    files = []
    for page_path, source in entries:
        with open(source, "rb") as handle:
            data = handle.read()
        files.append([page_path, len(blob), len(data)])
        blob += data
    file_name = "assets/" + name + ".pack"
    with open(os.path.join(out_dir, file_name), "wb") as handle:
        handle.write(blob)
    return {"name": name, "file": file_name, "bytes": len(blob), "gzipBytes": len(gzip.compress(bytes(blob), 6)),
            "files": files}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True, help="the generated asset folder of a native build")
    parser.add_argument("--content", required=True, help="the content folder of the source tree")
    parser.add_argument("--shell", required=True)
    parser.add_argument("--phone", required=True)
    parser.add_argument("--program", required=True, help="the folder holding quelmar.js and quelmar.wasm")
    parser.add_argument("--out", required=True)
    parser.add_argument("--system-file", action="append", default=[],
                        help="a file of the system the painter falls back to (a font), kept at its own path")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.assets, "catalogue.json")):
        sys.exit("pack-assets: %s holds no generated asset folder (catalogue.json)" % args.assets)

    out = args.out
    os.makedirs(os.path.join(out, "assets"), exist_ok=True)
    for stale in os.listdir(os.path.join(out, "assets")):
        if stale.endswith(".pack"):
            os.remove(os.path.join(out, "assets", stale))
    for name in os.listdir(args.shell):
        shutil.copy2(os.path.join(args.shell, name), os.path.join(out, name))
    phone_out = os.path.join(out, "phone")
    shutil.rmtree(phone_out, ignore_errors=True)
    if os.path.isdir(args.phone):
        shutil.copytree(args.phone, phone_out)
    for name in ("quelmar.js", "quelmar.wasm"):
        shutil.copy2(os.path.join(args.program, name), os.path.join(out, name))

    groups = {}
    for path in files_below(args.assets):
        groups.setdefault(group_of(path), []).append(("/assets/" + path, os.path.join(args.assets, path)))
    # The content's data files, read at start: in the first group.
    for folder in ("config", "items", "localization"):
        for path in files_below(os.path.join(args.content, folder)):
            if not path.endswith(".json"):
                continue
            groups["core"].append(("/content/%s/%s" % (folder, path), os.path.join(args.content, folder, path)))
    # The painter's fallback fonts (Debian's), at the paths the window finds them at.
    for path in args.system_file:
        if os.path.isfile(path):
            groups["core"].append((path, path))
        else:
            print("pack-assets: %s is missing; text without a font of its own is not drawn" % path)
    order = ["core"] + [prefix.strip("/").replace("/", "-") or "other" for prefix in LATER]
    index = {"groups": [write_group(out, name, groups[name]) for name in order if name in groups]}
    # The clip is also served as a file of its own: the browser's video element plays it from its address.
    clip = os.path.join(args.assets, "video", "Bomb_Explosion.mp4")
    if os.path.isfile(clip):
        os.makedirs(os.path.join(out, "assets", "video"), exist_ok=True)
        shutil.copy2(clip, os.path.join(out, "assets", "video", "Bomb_Explosion.mp4"))
    with open(os.path.join(out, "assets.json"), "w") as handle:
        json.dump(index, handle, separators=(",", ":"))
    first = index["groups"][0]
    print("pack-assets: %d groups in %s; the first %.1f MiB (%.1f MiB gzip)" %
          (len(index["groups"]), out, first["bytes"] / 1048576, first["gzipBytes"] / 1048576))


if __name__ == "__main__":
    main()
