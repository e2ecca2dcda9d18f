#!/usr/bin/python3
# The string tables of a Windows module as python3-pefile reads them, one
# line per string: ID, language, UTF-8 text in hex. Of each block's languages
# the one a program would load is taken: US English, else neutral, else the
# lowest ID. Empty strings are left out. Exits 3 when pefile is missing, 4
# when pefile's own decoding of a block's strings disagrees.
#
#   pefile_strings.py MODULE
#   pefile_strings.py MODULE --other-languages COPY
#       first writes COPY, the module with its US English and neutral string
#       blocks renumbered to languages above every real one (0x7C09 and
#       0x7C00), so that each block's lowest other language is taken; then
#       reads COPY.
import sys

try:
    import pefile
except ImportError:
    sys.exit(3)

RT_STRING = 6
RENUMBERED = {0x409: 0x7C09, 0: 0x7C00}


def string_blocks(pe):
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_STRING:
            continue
        for block in kind.directory.entries:
            if block.id is None or not 1 <= block.id <= 4096:
                continue
            yield block


def load(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    return pe


path = sys.argv[1]
if len(sys.argv) == 4 and sys.argv[2] == "--other-languages":
    pe = load(path)
    for block in string_blocks(pe):
        for lang in block.directory.entries:
            if lang.id in RENUMBERED:
                lang.struct.Name = RENUMBERED[lang.id]
    pe.write(sys.argv[3])
    path = sys.argv[3]

pe = load(path)
for block in string_blocks(pe):
    langs = [l for l in block.directory.entries if l.id is not None]
    if not langs:
        continue
    chosen = min(langs, key=lambda l: 0 if l.id == 0x409 else 1 if l.id == 0 else 2 + l.id)
    data = pe.get_data(chosen.data.struct.OffsetToData, chosen.data.struct.Size)
    pos = 0
    texts = {}
    for index in range(16):
        length = int.from_bytes(data[pos:pos + 2], "little")
        pos += 2
        text = data[pos:pos + 2 * length].decode("utf-16-le", errors="replace")
        pos += 2 * length
        if length:
            texts[(block.id - 1) * 16 + index] = text
            print(f"{(block.id - 1) * 16 + index}\t{chosen.id}\t{text.encode('utf-8').hex()}")
    # pefile's own decoder, over the same block, must agree wherever it
    # decodes a string (it passes over those with a lone surrogate).
    own = {}
    pefile.parse_strings(data, (block.id - 1) * 16, own)
    for sid, text in own.items():
        if texts.get(sid) != text:
            sys.stderr.write(f"string {sid}: pefile reads {text!r}, not {texts.get(sid)!r}\n")
            sys.exit(4)
