#!/usr/bin/env python3
"""Writes examples/versuch4.vyrm: one reaeration test read by four probes every 10 s for 40
minutes, with measurement noise; probe S4 sits in a dead zone of the basin and reads a transfer
coefficient 15 % below the others. Reproducible: the same file on every run.

    scripts/make-versuch4.py [OUTPUT]
"""
import json
import math
import random
import sys

INTERVAL = 10  # s
READINGS = 241  # 0 … 2400 s
NOISE = 0.03  # mg/l, standard deviation of a reading

# name, position, kLa under test conditions (1/h), C* (mg/l), C0 (mg/l)
PROBES = [
    ("S1", "Nord, 2 m über Sohle", 6.45, 11.21, 0.38),
    ("S2", "Mitte, 2 m über Sohle", 6.30, 11.18, 0.44),
    ("S3", "Süd, 2 m über Sohle", 6.58, 11.24, 0.31),
    ("S4", "Südost-Ecke, 1 m über Sohle", 6.44 * 0.85, 11.12, 0.52),
]
FROM = 7  # the first minute, before the air is evenly spread, is left out


def number(v):
    """The shortest text that reads back as v, without a trailing ".0" (as the program writes)."""
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "examples/versuch4.vyrm"
    rng = random.Random(20190530)
    lines = [
        '{"format": "vyr-test", "version": 1,',
        ' "test": {"KENNUNG": "KA Musterstadt, Becken 2", "DATUM": "29.05.2019", "VERSNR": "4",',
        '          "TEMP": 12.3, "VOLUMEN": 1500, "LEITF": 850, "LEISTUNG": 22.5, "HE": 4.8, "QL": 900,'
        ' "CS": null},',
        ' "probes": [',
    ]
    probes = []
    for name, position, kla, cs, c0 in PROBES:
        values = []
        for j in range(READINGS):
            t = j * INTERVAL / 3600  # h
            c = cs - (cs - c0) * math.exp(-kla * t) + rng.gauss(0, NOISE)
            values.append(number(round(max(c, 0.0), 2)))
        probes.append(
            "   {\"name\": %s, \"position\": %s, \"interval\": %s,\n    \"values\": [%s], \"from\": %d, \"to\": %d}"
            % (json.dumps(name, ensure_ascii=False), json.dumps(position, ensure_ascii=False), number(INTERVAL),
               ", ".join(values), FROM, READINGS))
    text = "\n".join(lines) + "\n" + ",\n".join(probes) + "]}\n"
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
