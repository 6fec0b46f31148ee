#!/bin/sh
# The Vellapix example through the runner: the printed answers, and the PNG's size and pixels.
# usage: check-example.sh RUNNER ADDON_DIR EXAMPLE_DIR WORK_DIR
set -eu
runner=$1 addons=$2 example=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
"$runner" --addons "$addons" --scenario "$example/scenario.json" --gdl-output "$work/gdl" >"$work/out.txt"
for line in "  OPEN \"SIZE=600,400;BACKGROUND='LIGHT GRAY';\": 0" "  OUTPUT SET PEN 255 0 0 3: 0" \
            "  OUTPUT LINE 10 10 590 390: 0" "  CLOSE: 0" "  wrote $work/gdl/chart.png (600 x 400)"; do
    grep -qxF "$line" "$work/out.txt" || { echo "missing line: $line"; cat "$work/out.txt"; exit 1; }
done
python3 - "$work/gdl/chart.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, width, height, kind = 8, b'', 0, 0, 0
while pos < len(data):
    size, tag = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + size]
    if tag == b'IHDR':
        width, height, depth, kind = struct.unpack('>IIBB', body[:10])
    elif tag == b'IDAT':
        idat += body
    pos += 12 + size
assert (width, height) == (600, 400), (width, height)
channels = {2: 3, 6: 4}[kind]
raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        p = a + b - c
        pred = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
        line[i] = (line[i] + [0, a, b, (a + b) // 2, pred][f]) & 0xFF
    rows.append(line)
    prev = line
def rgb(x, y):
    return tuple(rows[y][x * channels:x * channels + 3])
assert rgb(300, 20) == (192, 192, 192), rgb(300, 20)
assert rgb(300, 200)[0] > 200 and rgb(300, 200)[1] < 100, rgb(300, 200)
PY
echo "example checked"
