#!/usr/bin/env python3
"""Prints the rows of utf16_test.cpp's tables, converted by Python's own codecs (errors="replace",
which turns each maximal piece of a malformed UTF-8 sequence into one U+FFFD, and each lone
surrogate of UTF-16 into one), and the pieces that DecodeUtf8 reads one at a time: Python's error
handler sees each malformed piece's span, and "unexpected end of data" names one cut by the end.

Usage: make_utf16_cases.py   (paste the three tables into tests/text/utf16_test.cpp)
"""

import codecs

UTF8_CASES = [
    ("empty", b""),
    ("ascii", b"0.975"),
    ("last_of_one_byte", "\u007f".encode()),
    ("first_of_two_bytes", "\u0080".encode()),
    ("last_of_two_bytes", "\u07ff".encode()),
    ("first_of_three_bytes", "\u0800".encode()),
    ("japanese", "設定された値が不適切です".encode()),
    ("last_before_the_surrogates", "\ud7ff".encode()),
    ("first_after_the_surrogates", "\ue000".encode()),
    ("last_of_three_bytes", "\uffff".encode()),
    ("first_of_four_bytes", "\U00010000".encode()),
    ("last_code_point", "\U0010ffff".encode()),
    ("stray_continuation", b"\x80A"),
    ("overlong_two_bytes", b"\xc0\x80"),
    ("overlong_c1", b"\xc1\xbf"),
    ("overlong_three_bytes", b"\xe0\x80\x80"),
    ("overlong_four_bytes", b"\xf0\x80\x80\x80"),
    ("encoded_surrogate", b"\xed\xa0\x80"),
    ("above_the_last_code_point", b"\xf4\x90\x80\x80"),
    ("byte_that_starts_nothing", b"\xf5\x80"),
    ("ff", b"\xff0"),
    ("cut_short_before_ascii", b"\xe3\x81A"),
    ("cut_short_at_the_end", b"0.5\xf0\x9f\x98"),
    ("lead_alone_at_the_end", b"0\xe3"),
    ("no_start_at_the_end", b"0\xe0\x80"),
    ("written_replacement", "\ufffd".encode()),
]

UTF16_CASES = [
    ("pair", [0xD83D, 0xDE00]),
    ("lone_first_surrogate_then_ascii", [0xD800, 0x41]),
    ("lone_second_surrogate", [0xDC00, 0x30]),
    ("first_surrogate_at_the_end", [0x30, 0xDBFF]),
    ("pair_reversed", [0xDE00, 0xD83D]),
    ("two_first_surrogates_then_a_second", [0xD800, 0xD800, 0xDC00]),
]


def hexes(values, width):
    return "{" + ", ".join("0x%0*X" % (width, v) for v in values) + "}"


print("// UTF-8 -> UTF-16")
for name, utf8 in UTF8_CASES:
    text = utf8.decode("utf-8", errors="replace")
    units = list(memoryview(text.encode("utf-16-le")).cast("H"))
    print('    {{"%s"}, %s, %s},' % (name, hexes(utf8, 2), hexes(units, 4)))
print("// UTF-16 -> UTF-8")
for name, units in UTF16_CASES:
    raw = b"".join(u.to_bytes(2, "little") for u in units)
    utf8 = raw.decode("utf-16-le", errors="replace").encode()
    print('    {{"%s"}, %s, %s},' % (name, hexes(utf8, 2), hexes(units, 4)))

MALFORMED = {}


def record(error):
    MALFORMED[error.start] = (error.end - error.start, error.reason == "unexpected end of data")
    return ("\ufffd", error.end)


codecs.register_error("record_pieces", record)

print("// UTF-8 -> pieces: code point, length, W(ell formed), M(alformed) or C(ut short)")
for name, utf8 in UTF8_CASES:
    MALFORMED.clear()
    text = utf8.decode("utf-8", errors="record_pieces")
    pieces, position = [], 0
    for character in text:
        if position in MALFORMED:
            length, cut = MALFORMED[position]
            kind = "kCutShort" if cut else "kMalformed"
        else:
            length, kind = len(character.encode()), "kWellFormed"
        pieces.append("{0x%04X, %d, %s}" % (ord(character), length, kind))
        position += length
    print('    {{"%s"}, %s, {%s}},' % (name, hexes(utf8, 2), ", ".join(pieces)))
