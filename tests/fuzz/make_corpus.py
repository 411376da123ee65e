#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into corpus/<target>/.

Small valid files of every kind each reader accepts, plus a few near misses.
JPEG files come from the system's TurboJPEG library (ctypes), BMP files are
built byte by byte. Run again after changing it; the files are committed.
"""
import ctypes
import ctypes.util
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

# ---- JPEG through TurboJPEG ---------------------------------------------------
TJPF_BGR, TJPF_GRAY = 1, 6
TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_GRAY = 0, 1, 2, 3
TJFLAG_PROGRESSIVE = 16384

_tj = ctypes.CDLL(ctypes.util.find_library("turbojpeg") or "libturbojpeg.so.0")
_tj.tjInitCompress.restype = ctypes.c_void_p
_tj.tjCompress2.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                            ctypes.c_int, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_ulong),
                            ctypes.c_int, ctypes.c_int, ctypes.c_int]
_tj.tjFree.argtypes = [ctypes.c_void_p]
_tj.tjDestroy.argtypes = [ctypes.c_void_p]


def pattern(width, height, channels):
    """A picture with edges and a gradient, so the coded data are not trivial."""
    out = bytearray()
    for y in range(height):
        for x in range(width):
            v = (x * 255 // max(width - 1, 1)) ^ (0x80 if (x // 4 + y // 4) % 2 else 0)
            out += bytes([v, (y * 255 // max(height - 1, 1)), (x + y) * 7 & 0xFF][:channels])
    return bytes(out)


def jpeg(width, height, subsampling=TJSAMP_420, quality=75, flags=0):
    gray = subsampling == TJSAMP_GRAY
    pixels = pattern(width, height, 1 if gray else 3)
    handle = _tj.tjInitCompress()
    buf, size = ctypes.c_void_p(), ctypes.c_ulong()
    rc = _tj.tjCompress2(handle, pixels, width, 0, height, TJPF_GRAY if gray else TJPF_BGR,
                         ctypes.byref(buf), ctypes.byref(size), subsampling, quality, flags)
    assert rc == 0, "tjCompress2 failed"
    data = ctypes.string_at(buf, size.value)
    _tj.tjFree(buf)
    _tj.tjDestroy(handle)
    return data


# ---- BMP byte by byte ---------------------------------------------------------
def bmp(width, height, bits=24, top_down=False, compression=0, palette=None, pixels=None, info_size=40):
    row = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = bytearray()
        for y in range(height):
            line = bytearray()
            for x in range(width):
                if bits == 24:
                    line += bytes([x * 40 & 0xFF, y * 60 & 0xFF, (x ^ y) * 30 & 0xFF])
                elif bits == 32:
                    line += bytes([x * 40 & 0xFF, y * 60 & 0xFF, 90, 0])
                elif bits == 16:
                    line += struct.pack("<H", (x * 3 + y * 5) & 0x7FFF)
                elif bits == 8:
                    line += bytes([(x + y) % len(palette or [0])])
            if bits == 4:
                line = bytes(((x % 2) << 4 | ((x + 1) % 2)) for x in range((width + 1) // 2))
            if bits == 1:
                line = bytes([0xAA if y % 2 else 0x55] * ((width + 7) // 8))
            pixels += bytes(line) + bytes(row - len(line))
    pal = b"".join(bytes([b, g, r, 0]) for (r, g, b) in (palette or []))
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        pal = b"".join(bytes([b, g, r]) for (r, g, b) in (palette or []))
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                           len(pixels), 2835, 2835, len(palette or []), 0)
        if compression == 3:  # bit fields: masks follow the header
            masks = (0x7C00, 0x03E0, 0x001F) if bits == 16 else (0xFF0000, 0xFF00, 0xFF)
            pal = struct.pack("<III", *masks)
    offset = 14 + len(info) + len(pal)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + pal + bytes(pixels)


def rle8(width, height):
    data = bytearray()
    for y in range(height):
        data += bytes([width, y % 4])  # one run per row
        data += b"\x00\x00"            # end of line
    data += b"\x00\x01"                # end of picture
    return bytes(data)


# ---- AVI headers byte by byte ------------------------------------------------
def chunk(fourcc, contents):
    data = fourcc + struct.pack("<I", len(contents)) + contents
    return data + b"\0" if len(contents) % 2 else data


def lst(kind, contents):
    return chunk(b"LIST", kind + contents)


def video_strl(width, height, length, scale=1, rate=25, codec=b"MJPG", bits=24):
    strh = b"vids" + codec + bytes(12) + struct.pack("<IIII", scale, rate, 0, length)
    strh = strh.ljust(56, b"\0")
    strf = struct.pack("<IiiHH", 40, width, height, 1, bits) + (codec if codec != b"DIB " else bytes(4))
    return lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf.ljust(40, b"\0")))


def audio_strl():
    strh = (b"auds" + bytes(16) + struct.pack("<IIII", 1, 44100, 0, 99999)).ljust(56, b"\0")
    return lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", bytes(18)))


def avi(streams, us_per_frame=40000, frames=3, frame_bytes=b"\xff\xd8\xff\xd9"):
    avih = struct.pack("<I", us_per_frame).ljust(56, b"\0")
    movi = b"".join(chunk(b"00dc", frame_bytes) for _ in range(frames))
    index = b"".join(b"00dc" + struct.pack("<III", 16, 4 + i * (8 + len(frame_bytes)), len(frame_bytes))
                     for i in range(frames))
    body = b"AVI " + lst(b"hdrl", chunk(b"avih", avih) + b"".join(streams)) + lst(b"movi", movi) + chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def unfinished_avi(streams, frames, frame_bytes=b"\xff\xd8\x00\xff\xd9"):
    """An AVI as a recording cut short leaves it: no index, counts 0, the RIFF
    and 'movi' sizes covering only the headers."""
    avih = struct.pack("<I", 40000).ljust(56, b"\0")
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + b"".join(streams) + lst(b"odml", chunk(b"dmlh", bytes(4))))
    head = b"AVI " + hdrl + b"LIST" + struct.pack("<I", 4) + b"movi"
    movi = b"".join(chunk(b"00dc", frame_bytes) for _ in range(frames))
    return b"RIFF" + struct.pack("<I", len(head)) + head + movi


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    grey4 = [(i * 60, i * 60, i * 60) for i in range(4)]

    jpegs = {
        "q75_420_17x13.jpg": jpeg(17, 13),
        "q90_444_8x8.jpg": jpeg(8, 8, TJSAMP_444, 90),
        "q50_422_24x16.jpg": jpeg(24, 16, TJSAMP_422, 50),
        "grey_16x9.jpg": jpeg(16, 9, TJSAMP_GRAY, 80),
        "progressive_20x12.jpg": jpeg(20, 12, TJSAMP_420, 80, TJFLAG_PROGRESSIVE),
        "q20_420_260x196.jpg": jpeg(260, 196, TJSAMP_420, 20),  # thumbnail at 1/2
        "q10_420_520x390.jpg": jpeg(520, 390, TJSAMP_420, 10),  # thumbnail at 1/4
    }
    bmps = {
        "rgb24_5x3.bmp": bmp(5, 3),
        "rgb24_top_down_4x2.bmp": bmp(4, 2, top_down=True),
        "rgb32_3x3.bmp": bmp(3, 3, 32),
        "rgb16_6x2.bmp": bmp(6, 2, 16),
        "bitfields16_4x2.bmp": bmp(4, 2, 16, compression=3),
        "bitfields32_2x2.bmp": bmp(2, 2, 32, compression=3),
        "pal8_7x3.bmp": bmp(7, 3, 8, palette=grey4),
        "pal4_5x2.bmp": bmp(5, 2, 4, palette=grey4),
        "pal1_9x2.bmp": bmp(9, 2, 1, palette=[(0, 0, 0), (255, 255, 255)]),
        "rle8_6x3.bmp": bmp(6, 3, 8, compression=1, palette=grey4, pixels=rle8(6, 3)),
        "core_header_3x2.bmp": bmp(3, 2, 24, info_size=12),
    }
    for name, data in jpegs.items():
        write("jpg_file", name, data)
        write("still_picture", name, data)
    write("jpg_file", "truncated.jpg", jpegs["q75_420_17x13.jpg"][:-40])
    for name in ("q20_420_260x196.jpg", "q10_420_520x390.jpg", "q75_420_17x13.jpg", "grey_16x9.jpg",
                 "progressive_20x12.jpg"):
        write("jpeg_thumbnail", name, jpegs[name])
    # Camera frames: whole, cut short, and ended inside their picture data.
    frame = jpeg(64, 48, TJSAMP_422, 85)
    half = len(frame) // 2
    write("jpeg_frame", "q85_422_64x48.jpg", frame)
    write("jpeg_frame", "q75_420_17x13.jpg", jpegs["q75_420_17x13.jpg"])
    write("jpeg_frame", "q85_422_64x48_cut.jpg", frame[:half])
    write("jpeg_frame", "q85_422_64x48_early_end.jpg", frame[:half] + b"\xff\xd9" + frame[half + 2:])
    for name, data in bmps.items():
        write("bmp_file", name, data)
    for name in ("rgb24_5x3.bmp", "pal8_7x3.bmp", "rle8_6x3.bmp"):
        write("still_picture", name, bmps[name])
    write("bmp_file", "short_data.bmp", bmps["rgb24_5x3.bmp"][:-7])

    write("ini_file", "settings.ini",
          b"[Setting]\nLanguage=English\nJpegQuality=90\nFlipMode=0\n\n[Directory]\n"
          b"ImagePath=/home/user/DATA/Image\n; comment\n[Window]\nLeft = -12\nMaximized=1\n")
    write("ini_file", "language_utf8_bom.ini",
          b"\xEF\xBB\xBF[MainForm]\nCaption=Mivo\nFile=\xE6\x96\x87\xE4\xBB\xB6\nSnap=Schnappschu\xC3\x9F\n")
    write("ini_file", "language_utf16le.ini",
          b"\xFF\xFE" + "[Menu]\r\nOpen=Ouvrir\r\nSave=Enregistrer\r\n".encode("utf-16-le"))
    write("ini_file", "language_utf16be.ini",
          b"\xFE\xFF" + "[Menu]\nOpen=\u958b\u304f\n".encode("utf-16-be"))
    write("ini_file", "odd_lines.ini",
          b"key=before any section\n[ Spaced ]\n=no key\nno equals\n[unclosed\nA=1\na=2\n[spaced]\nB = x = y\n[]\nC=\n")

    def scale_set(name, number, h, v, width="0"):
        return [name, str(number), str(h), str(v), "1", "1", "0", "0", "255", "0", width, "0", "1", "0"]

    def scale_file(lines, eol="\n"):
        return ("".join(line + eol for line in lines)).encode("utf-8")

    two = scale_set("Default H Magnification", 1, 128, 96) + scale_set("Default L Magnification", 2, 640, 480)
    write("scale_file", "two_sets.txt", scale_file(two))
    write("scale_file", "thirteen_lines.txt", scale_file(two[:13]))
    write("scale_file", "twenty_nine_lines.txt", scale_file(two + ["stray"]))
    write("scale_file", "crlf_bom.txt", b"\xEF\xBB\xBF" + scale_file(two, "\r\n"))
    write("scale_file", "utf16le.txt", b"\xFF\xFE" + "".join(l + "\r\n" for l in two).encode("utf-16-le"))
    odd = scale_set("Odd", 9, "-5", "1e308", "52,1")
    odd[4], odd[8], odd[12] = "nan", "16777215", "-7"
    write("scale_file", "odd_values.txt", scale_file(odd))
    write("scale_file", "long_line.txt", scale_file(scale_set("x" * (10 * 1024 * 1024), 1, 128, 96)))
    plain = avi([video_strl(320, 240, 9)])
    write("avi_headers", "mjpg_320x240_25fps.avi", plain)
    write("avi_headers", "raw_bottom_up_160x120.avi", avi([video_strl(160, 120, 9, codec=b"DIB ")]))
    write("avi_headers", "raw_top_down_160x120.avi", avi([video_strl(160, -120, 9, codec=b"I420", bits=12)]))
    write("avi_headers", "audio_first.avi", avi([audio_strl(), video_strl(64, 48, 12, 1001, 30000)]))
    write("avi_headers", "rate_from_main_header.avi", avi([video_strl(64, 48, 10, 0, 0)], us_per_frame=100000))
    write("avi_headers", "two_video_streams.avi", avi([video_strl(32, 32, 9), video_strl(640, 480, 99)]))
    write("avi_headers", "no_video_stream.avi", avi([audio_strl()]))
    write("avi_headers", "truncated.avi", plain[:-30])

    cut = unfinished_avi([video_strl(64, 48, 0)], 5)
    write("avi_repair", "complete.avi", plain)
    write("avi_repair", "unfinished.avi", cut)
    write("avi_repair", "cut_in_a_frame.avi", cut[:-6])
    write("avi_repair", "cut_in_a_header.avi", cut[:-17])
    write("avi_repair", "zeros_after.avi", cut + bytes(64))
    write("avi_repair", "raw_unfinished.avi", unfinished_avi([video_strl(4, 2, 0, codec=b"I420", bits=12)], 3,
                                                              bytes(12)))
    write("avi_repair", "audio_stream.avi", unfinished_avi([video_strl(64, 48, 0), audio_strl()], 2))

    write("id_pairs", "pairs.txt", b"# our cameras\nvid_1e4e pid_0102\nVID_0C45,PID_6366\n; old\nvid_046d\tpid_0825\n")
    write("id_pairs", "bad_lines.txt", b"vid_12 pid_3456\nvid_zzzz pid_0000\n\n  vid_abcd ; pid_ef01  \nvid_1234pid_5678\n")


if __name__ == "__main__":
    main()
