"""Writes one design folder: its pictures and its design.json."""

import json
import os
import shutil

from paint import save


def write(folder, pictures, description):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    for name, image in pictures.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        save(image, path)
    with open(os.path.join(folder, "design.json"), "w", encoding="utf-8") as out:
        json.dump(description, out, indent=2, ensure_ascii=False)
        out.write("\n")
