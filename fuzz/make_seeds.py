#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/ from the project's resources and the tests' inputs.

Usage: fuzz/make_seeds.py [BUILD_DIR]
BUILD_DIR (a configured and built tree, e.g. build/default) supplies the compiled resource
images; without it the resource_image seeds are left as they are. Reproducers of faults the
fuzzers found are kept beside the seeds (named crash-*, oom-*, timeout-*) and left alone.
"""
import pathlib
import re
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))


# ---- settings files: edit byte last, section, key and value first (FuzzedDataProvider) ----
def profile_seed(edit, section, key, value, text):
    def field(s):
        return s.replace("\\", "\\\\") + "\\ "
    return (field(section) + field(key) + field(value) + text).encode("latin-1") + bytes([edit])


PROFILE = [
    (0, "ScreenSaver.Vok", "PWProtected", "1",
     "[ScreenSaver.Vok]\r\nPWProtected=0\r\nPassword=\r\n\r\n[other]\r\nk=1\r\n"),
    (0, "s", "k", " padded ", "[s]\nk=a=b=c\n;comment\n"),
    (0, "new", "key", "\"quoted\"", "[s]\nk=42"),
    (0, "s", "beta", "x", "[s]\nAlpha=1\n;c=1\nbeta=2\nALPHA=3\n[t]\nx=1\n[S]\ngamma=\n"),
    (0, "\xc9tat", "Cl\xe9", "3", "\xef\xbb\xbf[ScreenSaver.Vok]\r\nPWPROTECTED=1\r\n[\xc9tat]\r\nCl\xe9=2\r\n"),
    (1, "s", "a", "", "[s]\na=1\na=2\n[t]\nb=9\n[S]\na=3\nb=4\n"),
    (1, "s", "k", "", "[s]\r\nk=42\r\n\x1a"),
    (2, "s", "", "", "[other]\nk=1\n[s]\nj=2\nempty=\nblank=   \n[s]\nk=2\rj=1\n"),
    (2, "ScreenSaver.Vok", "", "", "[ScreenSaver.Vok]\nPassword=\x8a\x9c\n\n[x]\n"),
]

# ---- input scripts: the headless host's test scripts ----
INPUT_SCRIPTS = [
    "1 move 10 20\n0.5 click 5 6\n2.25 CLICK 1 2 Right\n0 click 1 2 middle",
    "1 key a\n1 key Shift+a\n3 key alt+f4\n0 key Alt+P\n0 key Ctrl+C\n0 key Shift+Tab\n",
    "0 key Enter\n0 key F12\n0 key Alt\n0 key 7\n0 key PageUp\n0 key Delete\n",
    "0 type a!\n0 type  #\n0 type \xc3\xa9\xe2\x82\xac\n",
    "# script\r\n\r\n   \n2 move 1 1 # there\r\n1 move 2 2\n1 move 3 3\n",
    "0 move 0 0\n0 move 639 479\n4000000 move 1 1\n.5 move 1 1\n1.001 key Escape\n",
    "1 move 1 1\n-1 move 1 1",
    "1 type \xe4\xb8\xad\n",
    "1 key Hyper+A\n",
]

# ---- resource scripts: names relative to resources/ ----
VOKRC = [
    '''#define IDD_MAIN 300
#define IDC_NAME 42
#define MYSTYLE WS_POPUP | WS_CAPTION
STRINGTABLE
BEGIN
    1, "tab\\there"
    2 "quote "" and \\\\ and \\x41\\102\\n"
    0x10, "hex id"
END
IDD_MAIN DIALOG 1, 2, 300, 200
STYLE MYSTYLE | DS_MODALFRAME | NOT WS_CAPTION
CAPTION "Main ""one"""
FONT 10, "Face"
{
    CONTROL "c", IDC_NAME, button, BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4
    LTEXT "l", 1, 0, 0, 10, 8
    CTEXT "c", 2, 0, 0, 10, 8, NOT WS_GROUP
    PUSHBUTTON "p", 4, 0, 0, 10, 8, WS_DISABLED
    AUTORADIOBUTTON "a", 9, 0, 0, 10, 8, WS_GROUP | WS_TABSTOP
    GROUPBOX "g", -1, 0, 0, 10, 8
    EDITTEXT 10, 0, 0, 10, 8, ES_PASSWORD | ES_AUTOHSCROLL
    ICON 7, 11, 5, 6
    CONTROL "", 65535, "Static", SS_BLACKFRAME, -1, -2 + 1, 3, (2 + 2) | 1
}
''',
    """first BITMAP "bitmaps/Z_VOK_00.bmp"
2 BITMAP "bitmaps/VOK_05.bmp"
1 ICON "vok.ico"
SOUND_00 WAVE "sounds/SOUND_00.wav"
SOUND_01 WAVE DISCARDABLE "sounds/SOUND_01.wav"
5 300 "vok.ico"
""",
    "1 DIALOG 0,0,40000,10\nBEGIN\nEND\n",
    "#define A B\n#define B A\n1 DIALOG A,0,1,1\n",
]


def riff(chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(tag, data):
    pad = b"\0" if len(data) % 2 else b""
    return tag + struct.pack("<I", len(data)) + data + pad


def fmt(channels, rate, bits):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits))


def dib(width, height, bits, colours, clr_used=0):
    stride = (width * bits + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, clr_used, 0)
    table = b"".join(struct.pack("<BBBB", (i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 0)
                     for i in range(colours))
    rows = bytes((i * 29 + 7) & 255 for i in range(stride * abs(height)))
    return header + table + rows


def png(width, height, colour_type, depth, rows, extra=b"", interlace=0):
    def pchunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    if interlace:
        # Adam7: seven reduced pictures, each row with its filter byte (8-bit samples only).
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
        bpp = channels * depth // 8
        raw = b""
        for x0, y0, dx, dy in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                               (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]:
            for y in range(y0, height, dy):
                pixels = [rows[y][x * bpp:(x + 1) * bpp] for x in range(x0, width, dx)]
                if pixels:
                    raw += b"\0" + b"".join(pixels)
    else:
        raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + pchunk(b"IHDR", ihdr) + extra +
            pchunk(b"IDAT", zlib.compress(raw)) + pchunk(b"IEND", b""))


def plte_chunk(entries):
    data = b"".join(bytes(e) for e in entries)
    return struct.pack(">I", len(data)) + b"PLTE" + data + struct.pack(
        ">I", zlib.crc32(b"PLTE" + data) & 0xFFFFFFFF)


def trns_chunk(data):
    return struct.pack(">I", len(data)) + b"tRNS" + data + struct.pack(
        ">I", zlib.crc32(b"tRNS" + data) & 0xFFFFFFFF)


def compiled_image(cpp):
    """The bytes of a resource image from the C++ source vokrc made."""
    text = cpp.read_text()
    body = text[text.index("kImage[] = {"):text.index("};")]
    return bytes(int(h, 16) for h in re.findall(r"0x([0-9a-f]{2})", body))


def resource_image(entries):
    """A small image in the platform's format (see platform/module.h)."""
    head = b"VOKR" + struct.pack("<HH", 1, len(entries))
    out = bytearray(head + b"\0" * (20 * len(entries)))
    for i, (type_number, type_name, number, name, data) in enumerate(entries):
        def text(s):
            if not s:
                return 0
            at = len(out)
            out.extend(s.encode() + b"\0")
            return at
        t, n = text(type_name), text(name)
        while len(out) % 4:
            out.append(0)
        struct.pack_into("<HHIIII", out, 8 + 20 * i, type_number, number, t, n, len(out),
                         len(data))
        out.extend(data)
    return bytes(out)


def dialog_template():
    caption, face = b"Test\0", b"Face\0"
    head = struct.pack("<IhhhhHH", 0x80C80040, 1, 2, 30, 20, 1, 8) + caption + face
    control = struct.pack("<hhhhhI", 1, 2, 3, 10, 8, 0x50010000) + b"BUTTON\0" + b"OK\0"
    return head + control


def main():
    for i, (edit, section, key, value, text) in enumerate(PROFILE):
        write("profile", f"seed-{i:02}", profile_seed(edit, section, key, value, text))
    for i, script in enumerate(INPUT_SCRIPTS):
        write("input_script", f"seed-{i:02}", script)
    write("vokrc", "vok.rc", (ROOT / "resources" / "vok.rc").read_bytes())
    write("vokrc", "platform.rc", (ROOT / "platform" / "resources" / "platform.rc").read_bytes())
    for i, script in enumerate(VOKRC):
        write("vokrc", f"seed-{i:02}.rc", script)

    # WAVE: the saver's clips and the formats the parser takes.
    for clip in sorted((ROOT / "resources" / "sounds").glob("*.wav"))[:1]:
        write("wave", clip.name, clip.read_bytes())
    write("wave", "stereo16-list", riff([chunk(b"LIST", b"INFOx"), fmt(2, 22050, 16),
                                         chunk(b"data", bytes(range(40)))]))
    write("wave", "mono8-short-data", riff([fmt(1, 8000, 8), chunk(b"data", bytes(30))[:-10]]))

    # DIBs: the saver's pictures without their file headers, an icon, and each depth.
    bitmaps = sorted((ROOT / "resources" / "bitmaps").glob("*.bmp"))
    for bmp in [b for b in bitmaps if b.name in ("VOK_00.bmp", "VOK_05.bmp", "Z_VOK_00.bmp")]:
        write("dib", bmp.stem, bmp.read_bytes()[14:])
    icon = (ROOT / "resources" / "vok.ico").read_bytes()
    size, offset = struct.unpack_from("<II", icon, 6 + 8)
    write("dib", "vok-icon", icon[offset:offset + size])
    write("dib", "4bit", dib(5, 3, 4, 16))
    write("dib", "8bit-topdown", dib(3, -2, 8, 7, clr_used=7))
    write("dib", "24bit", dib(3, 2, 24, 0))
    write("dib", "32bit", dib(2, 2, 32, 0))

    # Resource images: a small one of each type, and the compiled ones when a build is given.
    small = resource_image([
        (2, "", 1, "VOK_00", bitmaps[0].read_bytes()[14:]),
        (3, "", 1, "", icon[offset:offset + size]),
        (5, "", 2000, "", dialog_template()),
        (6, "", 63, "", b"PWProtected"),
        (0, "WAVE", 1, "SOUND_00", riff([fmt(1, 11025, 8), chunk(b"data", bytes(range(16)))])),
    ])
    write("resource_image", "small", small)
    if len(sys.argv) > 1:
        build = pathlib.Path(sys.argv[1])
        for cpp in [build / "platform" / "resources" / "platform_image.cpp"]:
            if cpp.exists():
                write("resource_image", cpp.stem, compiled_image(cpp))

    # PNGs: the failure message's screenshot and each colour type.
    write("png", "failure-message.png", (ROOT / "docs" / "failure-message.png").read_bytes())
    write("png", "gray1", png(9, 3, 0, 1, [b"\xaa\x80"] * 3))
    write("png", "rgb8-interlaced", png(3, 3, 2, 8, [bytes(range(9))] * 3, interlace=1))
    write("png", "rgba16", png(2, 2, 6, 16, [bytes(range(16))] * 2))
    write("png", "palette-trns",
          png(4, 2, 3, 2, [b"\x1b", b"\xe4"],
              extra=plte_chunk([(255, 0, 0), (0, 255, 0), (0, 0, 255), (9, 9, 9)]) +
              trns_chunk(b"\x00\x80")))
    write("png", "gray-alpha8", png(2, 1, 4, 8, [b"\x10\x20\x30\x40"]))


if __name__ == "__main__":
    main()
