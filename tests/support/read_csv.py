#!/usr/bin/env python3
"""Reads a CSV file with Python's csv module (strict, UTF-8) and prints its
rows as a JSON list of lists, for the tests."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
print(json.dumps(rows))
