#!/usr/bin/env python3
"""Measures the game's built sounds as a listener's check does, one line each.

    soundfigures.py DATA_DIR

DATA_DIR is the data folder the build made (the one holding "strings.xml"
and "music/"). Every Ogg file under "music/" is decoded by oggdec and
measured with sox's help (sox does the decoding to raw samples and the
high-pass; the windows are summed here):

  rms    the whole file's RMS level, dBFS
  peak   its loudest sample, dBFS
  short  short-term loudness: the loudest 400 ms window's RMS (the whole
         file when shorter), dBFS
  m50    the same over 50 ms windows, what a meter's momentary peak shows
  hf%    the RMS of what a 5 kHz high-pass lets through, in % of the RMS
  onset  the RMS of the first 0.5 s, dBFS
  side   for stereo, the RMS of the side (L-R)/2 against the mid (L+R)/2, dB

Then, when the folder holds "music/music.xml", every join that a play code of "music/music.xml" or the main menu's
code makes (the last piece of a code joins its first again): how far the
10 ms across the join fall under the quieter of the 100 ms on either
side, dB.
"""

import array
import math
import os
import re
import subprocess
import sys
import tempfile

RATE = 44100


def decode(path, folder, effects=()):
    """Interleaved 16-bit samples and the channel count of an Ogg file."""
    wav = os.path.join(folder, os.path.basename(path) + ".wav")
    if not os.path.exists(wav):
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
    channels = int(subprocess.run(["soxi", "-c", wav], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", wav, "-t", "raw", "-e", "signed", "-b", "16", "-"] + list(effects),
                         check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    return samples, channels


def db(value):
    return 20 * math.log10(value) if value > 0 else -120.0


def rms(samples, begin=0, end=None):
    end = len(samples) if end is None else end
    if end <= begin:
        return 0.0
    return math.sqrt(sum(s * s for s in samples[begin:end]) / (end - begin)) / 32768


def window_rms(samples, channels, seconds, hop):
    """The RMS of every window of that length, HOP seconds apart."""
    squares = [0]
    for s in samples:
        squares.append(squares[-1] + s * s)
    width = max(1, int(seconds * RATE)) * channels
    step = max(1, int(hop * RATE)) * channels
    if len(samples) <= width:
        return [rms(samples)]
    return [math.sqrt((squares[at + width] - squares[at]) / width) / 32768
            for at in range(0, len(samples) - width + 1, step)]


def figures(path, folder):
    samples, channels = decode(path, folder)
    high, _ = decode(path, folder, ["highpass", "5000"])
    whole = rms(samples)
    result = {
        "rms": db(whole),
        "peak": db(max(abs(s) for s in samples) / 32768),
        "short": db(max(window_rms(samples, channels, 0.4, 0.01))),
        "m50": db(max(window_rms(samples, channels, 0.05, 0.005))),
        "hf": 100 * rms(high) / whole if whole else 0.0,
        "onset": db(rms(samples, 0, int(0.5 * RATE) * channels)),
        "seconds": len(samples) / channels / RATE,
    }
    if channels == 2:
        mid = [(samples[i] + samples[i + 1]) / 2 for i in range(0, len(samples), 2)]
        side = [(samples[i] - samples[i + 1]) / 2 for i in range(0, len(samples), 2)]
        result["side"] = db(rms(side)) - db(rms(mid))
        result["first5"] = db(max(window_rms(samples[:5 * RATE * 2], 2, 0.4, 0.01)))
    return result


def table_rows(path):
    """Label and text of each row of a spreadsheet-style string table."""
    text = open(path, encoding="utf-8", errors="replace").read()
    cell = r'<Data ss:Type="String">([^<]*)</Data>'
    return dict(re.findall(r"<Row><Cell>" + cell + r"</Cell><Cell>" + cell, text))


def joins(data):
    music = table_rows(os.path.join(data, "music", "music.xml"))
    strings = table_rows(os.path.join(data, "strings.xml"))
    files = {"I": music["Intro"], "O": music["Outro"]}
    for label, text in music.items():
        if re.fullmatch(r"M\d", label):
            files[label[1]] = text
    codes = [text for label, text in music.items() if label.startswith(("World", "Zen"))]
    codes.append(strings.get("Mainmenu Sound", ""))
    pairs = set()
    for code in codes:
        pieces = [files[c.upper()] for c in code if c.upper() in files]
        for i in range(len(pieces)):
            if len(pieces) > 1:
                pairs.add((pieces[i], pieces[(i + 1) % len(pieces)]))
    return sorted(pairs)


def join_dip(first, second, folder, data):
    a, channels = decode(os.path.join(data, "music", first), folder)
    b, _ = decode(os.path.join(data, "music", second), folder)
    frame = channels
    ms = RATE // 1000 * frame
    joined = a[-100 * ms:] + b[:100 * ms]
    at = 100 * ms
    reference = min(rms(joined, 0, at), rms(joined, at, len(joined)))
    return db(reference) - db(rms(joined, at - 5 * ms, at + 5 * ms))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: soundfigures.py DATA_DIR")
    data = sys.argv[1]
    names = sorted(n for n in os.listdir(os.path.join(data, "music")) if n.endswith(".ogg"))
    with tempfile.TemporaryDirectory() as folder:
        print(f"{'file':26} {'sec':>5} {'rms':>6} {'peak':>6} {'short':>6} {'m50':>6} {'hf%':>5} {'onset':>6} {'side':>6} {'first5':>6}")
        for name in names:
            f = figures(os.path.join(data, "music", name), folder)
            stereo = f"{f['side']:6.1f} {f['first5']:6.1f}" if "side" in f else ""
            print(f"{name:26} {f['seconds']:5.2f} {f['rms']:6.1f} {f['peak']:6.1f} {f['short']:6.1f} {f['m50']:6.1f} "
                  f"{f['hf']:5.1f} {f['onset']:6.1f} {stereo}")
        if not os.path.exists(os.path.join(data, "music", "music.xml")):
            return
        print()
        for first, second in joins(data):
            print(f"join {first:12} -> {second:12} dip {join_dip(first, second, folder, data):5.1f} dB")


if __name__ == "__main__":
    main()
