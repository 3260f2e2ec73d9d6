#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon (.ico): ico.py OUT.ico IN.png...

Each picture is stored as PNG inside the icon, which Windows reads since Vista. The size comes
from the PNG header; 256 is written as 0, as the format wants."""
import struct
import sys


def main():
    ziel, bilder = sys.argv[1], sys.argv[2:]
    daten = [open(b, "rb").read() for b in bilder]
    kopf = struct.pack("<HHH", 0, 1, len(daten))
    eintraege = b""
    versatz = 6 + 16 * len(daten)
    for d in daten:
        if d[:8] != b"\x89PNG\r\n\x1a\n":
            sys.exit(f"ico.py: no PNG picture: {bilder[daten.index(d)]}")
        breite, hoehe = struct.unpack(">II", d[16:24])
        eintraege += struct.pack("<BBBBHHII", breite % 256, hoehe % 256, 0, 0, 1, 32,
                                 len(d), versatz)
        versatz += len(d)
    with open(ziel, "wb") as f:
        f.write(kopf + eintraege + b"".join(daten))


if __name__ == "__main__":
    main()
