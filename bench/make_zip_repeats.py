#!/usr/bin/env python3
"""Writes a ZIP holding the compressed stream of one entry of a sample again
and again under new names (the stream copied as it is, whatever its method).

  make_zip_repeats.py SAMPLE.zip ENTRY OUT.zip MEGABYTES [--deflate ORIGINAL]

With --deflate the entry is instead the ORIGINAL file's bytes deflated, so
that inflate decodes the same data the legacy method does."""
import struct
import sys
import zipfile
import zlib


def main():
    sample, entry, out, megabytes = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    z = zipfile.ZipFile(sample)
    info = z.getinfo(entry)
    if len(sys.argv) > 6 and sys.argv[5] == "--deflate":
        original = open(sys.argv[6], "rb").read()
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        data = c.compress(original) + c.flush()
        method, flags, crc, usize = 8, 0, zlib.crc32(original), len(original)
    else:
        with open(sample, "rb") as f:
            f.seek(info.header_offset)
            local = f.read(30)
            name_len, extra_len = struct.unpack("<HH", local[26:30])
            f.seek(info.header_offset + 30 + name_len + extra_len)
            data = f.read(info.compress_size)
        method, flags, crc, usize = info.compress_type, info.flag_bits & ~8, info.CRC, info.file_size
    dostime = (info.date_time[3] << 11) | (info.date_time[4] << 5) | (info.date_time[5] // 2)
    dosdate = ((info.date_time[0] - 1980) << 9) | (info.date_time[1] << 5) | info.date_time[2]
    copies = max(1, int(megabytes * 1024 * 1024 // usize))
    central = bytearray()
    with open(out, "wb") as f:
        for i in range(copies):
            name = f"R{i:05d}.BIN".encode()
            offset = f.tell()
            f.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, dostime, dosdate,
                                crc, len(data), usize, len(name), 0) + name + data)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, dostime,
                                   dosdate, crc, len(data), usize, len(name), 0, 0, 0, 0, 0,
                                   offset) + name
        start = f.tell()
        f.write(central)
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, copies, copies, len(central), start, 0))
    print(copies * usize)


if __name__ == "__main__":
    main()
