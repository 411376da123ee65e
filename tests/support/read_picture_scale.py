#!/usr/bin/env python3
"""Reads the scale a picture file records with tools of its own, for the tests:
Pillow for the JFIF density and the BMP resolution, exiftool for the XMP
record and the BMP's pixels per metre. Prints one JSON object."""
import json
import subprocess
import sys

from PIL import Image

path = sys.argv[1]
out = {}
with Image.open(path) as im:
    out["format"] = im.format
    if im.format == "JPEG":
        out["jfif_unit"] = im.info.get("jfif_unit")
        out["jfif_density"] = list(im.info.get("jfif_density", ()))
    elif im.format == "BMP":
        out["dpi"] = list(im.info.get("dpi", ()))
tags = json.loads(subprocess.run(["exiftool", "-j", "-n", "-XMP-mivo:all", "-PixelsPerMeterX",
                                  "-PixelsPerMeterY", path],
                                 check=True, capture_output=True, text=True).stdout)[0]
for key in ("ScaleName", "PixelsPerMMX", "PixelsPerMMY", "PixelsPerMeterX", "PixelsPerMeterY"):
    if key in tags:
        out[key] = tags[key]
print(json.dumps(out))
