#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (fuzz/<target>/corpus) from the
demo world the build makes, and the inputs that once failed
(fuzz/<target>/regressions).

    fuzz/make_seeds.py [BUILD_DIR]     (default: build)

The demo world's archives are unpacked with the build's wprpack; every
seed is small so the corpora stay quick to replay.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUZZ = os.path.join(ROOT, "fuzz")
SEP = b"\n@@@@\n"
MAX_SEED = 12 * 1024

SIGNATURE = (b"WPR1.00 Vurda resource archive 2026 team\n\r"
             b"www.vurda.example/\x1a")
KEY = 0x5A


def rev(b):
    return int("{:08b}".format(b)[::-1], 2)


def scramble(entry):
    e = bytearray(entry)
    for i in range(32):
        e[i] ^= i ^ KEY
    e.reverse()
    return bytes(rev(b) for b in e)


def replaced(data, old, new):
    """data with its first old made new; a seed that lost its damage
    would only repeat another."""
    if old not in data:
        raise SystemExit("seed text not found: %r" % old)
    return data.replace(old, new, 1)


def put(target, kind, name, data):
    d = os.path.join(FUZZ, target, kind)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# ---- Models in the other formats ------------------------------------------
# Arguments of each .vrx statement: f float, d double, i index, w word,
# then optional trailing words; "vertex" takes "uv" and two floats.
VRX_KEYWORDS = ("objectbegin objectend object vertex ambient bumpmap clumpbegin clumpend color "
                "diffuse grid identity materialbegin materialend opacity plane quad quadric rotate "
                "scale specular surface tag texture transform transformbegin transformend translate "
                "triangle uv modelbegin modelend hints geometrysampling lightsampling texturemodes "
                "protobegin protoend protoinstance togglerefraction").split()
VRX_ARGUMENTS = {"objectbegin": "wffff", "object": "w", "vertex": "fff", "ambient": "f",
                 "color": "fff", "diffuse": "f", "grid": "ffff", "opacity": "f",
                 "plane": "ffffffiiii", "quadric": "dddddddddd", "rotate": "fff", "scale": "fff",
                 "specular": "f", "surface": "fff", "texture": "w", "transform": "f" * 12,
                 "translate": "fff", "triangle": "iiii", "lightsampling": "w"}


def binary_text(token, text):
    return struct.pack("<ii", token, len(text)) + text


def vrx_binary(text):
    """The binary form of a .vrx text of one statement a line."""
    out = b""
    for line in text.splitlines():
        if line.lstrip().startswith(b"#"):
            out += binary_text(1000, line + b"\n")
            continue
        words = line.split(b"#")[0].split()
        if not words:
            continue
        keyword = words[0].decode().lower()
        out += struct.pack("<i", VRX_KEYWORDS.index(keyword))
        rest = words[1:]
        for kind, word in zip(VRX_ARGUMENTS.get(keyword, ""), rest):
            out += {"f": lambda w: struct.pack("<f", float(w)), "d": lambda w: struct.pack("<d", float(w)),
                    "i": lambda w: struct.pack("<i", int(w)), "w": lambda w: binary_text(40, w)}[kind](word)
        rest = rest[len(VRX_ARGUMENTS.get(keyword, "")):]
        if keyword == "vertex" and rest and rest[0].lower() == b"uv":
            out += struct.pack("<iff", VRX_KEYWORDS.index("uv"), float(rest[1]), float(rest[2]))
        else:
            out += b"".join(binary_text(40, w) for w in rest)
    return out


def rwx_from_vrx(text):
    """A .vrx text as the older format: triangles without their plane link."""
    lines = [b"ModelBegin"]
    for line in text.splitlines():
        words = line.split()
        if words and words[0].lower() == b"triangle":
            line = b" ".join(words[:4])
        lines.append(line)
    return b"\r\n".join(lines) + b"\r\n"


RWX_SHAPES = (b"ModelBegin\r\nClumpBegin\r\nProtoBegin square\r\n"
              b"Vertex 0 0 0\r\nVertex 1 0 0\r\nVertex 1 1 0\r\nVertex 0 1 0 UV 1 1\r\n"
              b"Color 1 0 0\r\nQuad 1 2 3 4\r\nProtoEnd\r\nHints Closed\r\nTexture NULL\r\n"
              b"ProtoInstance square\r\nVertex 0 0 1\r\nVertex 1 0 1\r\nVertex 1 1 1\r\n"
              b"Triangle 3 2 1\r\nClumpEnd\r\nModelEnd\r\n")


def model_format_seeds(files, names):
    for n in names:
        base = n[:-len(".vrx")]
        put("vrx_binary", "corpus", base + ".bv", vrx_binary(files[n]))
        put("rwx", "corpus", base + ".rwx", rwx_from_vrx(files[n]))
    put("rwx", "corpus", "shapes.rwx", RWX_SHAPES)


def area_cut(files, area, name):
    """An area's header under another name and its map, both cut to the
    map's first rows (map_size follows)."""
    header = files[area + ".hdr"].replace(b"area_name: " + area.encode(), b"area_name: " + name)
    width, height = (int(v) for v in header.split(b"map_size: ")[1].split()[:2])
    row = (width + 1) // 2
    rows = max(1, min(height, (MAX_SEED - len(header)) // row))
    header = header.replace(b"map_size: %d %d" % (width, height), b"map_size: %d %d" % (width, rows))
    return header, files[area + ".map"][:row * rows]


def reader_seeds(files, data):
    """Seeds of the indexes, icon lists, playlists, settings files and the
    emulator's and setup's small readers."""
    # The first level's index with its area HALLS: as shipped (the area
    # loads), with the start point moved and the rooms in another order
    # (both generate it again), and with more lines after it.
    header, cells = area_cut(files, "HALLS", b"HALLS")
    index = files["world0.idx"]
    for name, text in [("world0", index),
                       ("moved_start", index.replace(b"HALLS  0 0.5 0", b"HALLS  0 0.501 0")),
                       ("rooms_reordered", index.replace(b"HALL CORR1", b"CORR1 HALL")),
                       ("blank_line_ends", index + b"\r\nDEEPS 1 0.5 1 : FORGE,POOL\r\n"),
                       ("second_area", index.replace(b"\r\n", b"\n") + b"\tdeeps\t1 0.5 1 : forge\tpool\n")]:
        put("area_index", "corpus", name, text + SEP + header + SEP + cells)

    put("image_list", "corpus", "two_pictures", b"hat\r\nhealth2\r\nhat\r\n")
    put("image_list", "corpus", "comments_and_blanks",
        b"# icons of the pickup\r\n\r\n  health2   trailing words\r\n1hat\r\n")
    for name in ("drelix.flm", "final.flm", "vekdrown.flm", "keymade.flm"):
        put("playlist", "corpus", name, files[name])
    # The depths' key: its icon list and its inventory action.
    for target, name in (("image_list", "KEYBOW.iil"), ("iac", "KEY.iac")):
        with open(os.path.join(ROOT, "content", "world0", name), "rb") as f:
            put(target, "corpus", name, f.read())
    # The key's action line cut inside its word.
    put("iac", "corpus", "cut_word", b"# the key\r\n2 PLA")
    # A NUL byte in a movie's name refuses the line; in a comment it is passed over.
    put("iac", "corpus", "nul_in_movie", b"# the key\r\n# a note\0\r\n2 PLAYFLIC KEY\0X.FLC\r\n")

    with open(os.path.join(ROOT, "tests", "setup", "golden", "DIG.INI"), "rb") as f:
        dig_ini = f.read()
    driver = os.path.join(data, "SB.DIG")
    with open(driver, "rb") as f:
        put("sound_ini", "corpus", "sb", dig_ini + SEP + f.read(MAX_SEED))
    # The MIDI driver's settings as the setup writes them, over the host
    # synthesizer's driver.
    with open(os.path.join(ROOT, "tests", "setup", "golden", "MDI.INI"), "rb") as f:
        mdi_ini = f.read()
    with open(os.path.join(data, "HOSTSYN.MDI"), "rb") as f:
        put("sound_ini", "corpus", "hostsyn", mdi_ini + SEP + f.read(MAX_SEED))
    put("sound_ini", "corpus", "comments_and_hex", b"; settings\r\n  DRIVER\tSB.DIG  \r\nIO_ADDR 2A0h\r\n"
        b"IRQ -1\r\nDMA_8_BIT\r\n" + SEP + b"AIL3DIG\0")

    for name, value in [("sb16", b"A220 I5 D1 H5 P330 T6"), ("sbpro", b"A220 I7 D1 T3"),
                        ("lower_case_no_type", b"a240 i10 d3")]:
        put("blaster", "corpus", name, value)
    for name, value in [("irq5", b"A220 I5 D1"), ("irq2_as_9", b"A220 I2 D1 T4"),
                        ("sixteen_bit_dma", b"A220 I5 D5 H5 T6")]:
        put("emulator_blaster", "corpus", name, value)
    with open(os.path.join(ROOT, "fuzz", "vurda_cfg", "corpus", "demo"), "rb") as f:
        put("language_line", "corpus", "demo", f.read())
    put("language_line", "corpus", "german", b"R320x200x256 0\r\nM9\r\nL1\r\n")
    put("language_line", "corpus", "hex_and_out_of_range", b"l 0x3\nL-1\nL7\n")
    put("joy_cfg", "corpus", "calibrated", b"3000 5000 3000 5000\n4000 4000\n3900 4100 3900 4100\n")
    put("joy_cfg", "corpus", "thresholds_only", b"120 340 110 330\n")
    put("joy_cfg", "corpus", "two_numbers", b"120 340\n")
    with open(os.path.join(ROOT, "emulator", "rom", "disk.txt"), "rb") as f:
        put("mkdisk", "corpus", "demo_disk", b"DISK.TXT" + SEP + f.read())
    put("mkdisk", "corpus", "two_files", b"GAME.DAT" + SEP + b"HIGH SCORES" + SEP + b"README" + SEP + b"plain text\n")
    put("mkdisk", "corpus", "long_name", b"A_NAME_TOO_LONG.TEXT" + SEP + b"x\n")
    with open(os.path.join(ROOT, "content", "world0", "world0.lev"), "rb") as f:
        put("areagen", "corpus", "world0.lev", f.read())
    put("areagen", "corpus", "two_rooms_one_unlinked",
        b"ROOM HALL 0 0 0 NULL NULL NULL NULL NULL NULL\nROOM GARDEN 0 0 -14\n")
    put("areagen", "corpus", "links_cut_short", b"ROOM HALL 0 0 0 GARDEN NOWHERE\n")
    # VURDA_CARD, VURDA_WIN95, VURDA_HEADLESS and VURDA_JOYSTICK.
    for name, values in [("vga_win95_headless", [b"vga", b"1", b"1", b"-200,300,1"]),
                         ("banked_window", [b"banked", b"0", b"0", b""]),
                         ("refused_values", [b"default", b"yes", b"2", b"40000,0,1"])]:
        put("environment", "corpus", name, SEP.join(values))
    put("text_file_contains", "corpus", "config_sys", b"DEVICE=C:\\DOS\\EMM386.EXE" + SEP
        + b"DEVICE=C:\\DOS\\HIMEM.SYS\r\ndevice=c:\\dos\\emm386.exe noems\r\nFILES=30\r\n")
    put("text_file_contains", "corpus", "autoexec_bat", b"SET BLASTER" + SEP
        + b"@ECHO OFF\r\nPATH C:\\DOS;C:\\WINDOWS\r\nSET BLASTER=A220 I5 D1 H5 T6\r\nLH C:\\MOUSE\\MOUSE.COM")

    # Requests of the host-file device: unit, open mode, control block.
    for name, request, guest, bytes_ in [
            ("read_game_dat", b"\x00\x04\x10", b"H:GAME.DAT", b"HIGH SCORES\n\x9b"),
            ("write_in_unit1", b"\x01\x08\x20", b"H1:SCORE.TXT", b"1200 ANNA\x9b"),
            ("listing", b"\x00\x06\x30", b"H:*.*", b""),
            ("wide_listing_pattern", b"\x02\x07\x40", b"H2:G?ME.*", b""),
            ("own_file_refused", b"\x00\x08\x00", b"H:OS.OBJ", b"x"),
            ("parent_refused", b"\x00\x04\x00", b"H:..GAME.DAT", b"")]:
        put("host_device", "corpus", name, request + SEP + guest + SEP + bytes_)


def crypt_seeds(build, tmp, wprpack, movie_head, wave_head):
    """The chasm crypt's files: its altar (materials, grid, quadric),
    brazier, rune and flame models with a bind pose, the flames'
    animations, its room file (the flames' queue messages) and the
    flame's attributes, its stereo samples, the runes' icon list, their
    older .FLI movie, their inventory actions (also as a loose compressed
    file) and playlist, and the crypt's demo script."""
    data = os.path.join(build, "data")
    out = os.path.join(tmp, "chasm.wpr")
    os.makedirs(out)
    subprocess.run([wprpack, "extract", os.path.join(data, "chasm.wpr"), out], check=True,
                   stdout=subprocess.DEVNULL)

    def member(name):
        with open(os.path.join(out, name), "rb") as f:
            return f.read()

    for name in ("ALTAR.vrx", "BRAZIER.vrx", "RUNE.vrx", "FLAME.vrx"):
        put("vrx", "corpus", name, member(name))
    for name in ("RUNEZ.KIP", "FLAMLICK.KIP", "FLAMGUTR.KIP"):
        put("kip", "corpus", name, member(name))
    for name in ("C1CRYPT.RAT", "FLAME.OAT"):
        put("oat", "corpus", name, member(name))
    for name in ("CHANT.WAV", "EMBERS.WAV"):
        put("wav_image", "seeds", name, wave_head(member(name)))
    put("image_list", "corpus", "RUNE.iil", member("RUNE.iil"))
    with open(os.path.join(data, "RUNES.FLI"), "rb") as f:
        put("flic", "corpus", "RUNES.FLI", movie_head(f.read()))
    # The runes' inventory actions as the game ships them: the loose
    # compressed file beside the chasm's archive.
    with open(os.path.join(data, "RUNE.ia_"), "rb") as f:
        put("loose_resource", "corpus", "RUNE.ia_", f.read())
    for target, name in (("iac", "RUNE.iac"), ("playlist", "runes.flm")):
        with open(os.path.join(ROOT, "content", "world1", name), "rb") as f:
            put(target, "corpus", name, f.read())
    with open(os.path.join(ROOT, "content", "demos", "crypt.dem"), "rb") as f:
        put("demo_script", "corpus", "crypt.dem", f.read())


def cr_line_end_seeds():
    """Text seeds already written, again with every line ending in CR
    alone: the readers split such text into the same lines. Only the
    text parts of a seed of several files are changed."""
    seeds = [("oat", "CRATE.OAT", None), ("oat", "SORB.RAT", None), ("surfaces", "world0", None),
             ("iac", "RUNE.iac", None), ("playlist", "runes.flm", None), ("vrx", "CRATE.vrx", None),
             ("kip", "OGRLOOK.KIP", None), ("level", "two_rooms", None), ("vurda_cfg", "demo", None),
             ("world_list", "demo", None), ("language_line", "german", None),
             ("setup_config", "demo.cfg", None), ("image_list", "two_pictures", None),
             ("portals", "CORR1", None), ("rooms", "CORR1", None), ("area", "HALLS", [0]),
             ("area_index", "world0", [0, 1]), ("sound_ini", "sb", [0]), ("sound_ini", "hostsyn", [0]),
             ("setup_driver_list", "english.lst", None), ("text_file_contains", "config_sys", [1]),
             ("text_file_contains", "autoexec_bat", [1]), ("player_list", "three", None),
             ("key_script", "all_actions.txt", None), ("demo_script", "world0.dem", None),
             ("vcontent_sources", "HALL.RAT", None), ("vcontent_sources", "exitmsg.txt", None)]
    for target, name, text_parts in seeds:
        kind = "seeds" if os.path.isdir(os.path.join(FUZZ, target, "seeds")) else "corpus"
        with open(os.path.join(FUZZ, target, kind, name), "rb") as f:
            parts = f.read().split(SEP)
        for i, part in enumerate(parts):
            if text_parts is None or i in text_parts:
                parts[i] = part.replace(b"\r\n", b"\r").replace(b"\n", b"\r")
        stem, dot, extension = name.partition(".")
        put(target, kind, stem + "_cr" + dot + extension, SEP.join(parts))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    data = os.path.join(build, "data")
    wprpack = os.path.join(build, "bin", "wprpack")
    tmp = tempfile.mkdtemp(prefix="vurda-seeds-")
    files = {}
    for archive in ("main.wpr", "world0.wpr"):
        out = os.path.join(tmp, archive)
        os.makedirs(out)
        subprocess.run([wprpack, "extract", os.path.join(data, archive), out], check=True,
                       stdout=subprocess.DEVNULL)
        for name in os.listdir(out):
            with open(os.path.join(out, name), "rb") as f:
                files[name] = f.read()

    def small(names):
        return [n for n in names if n in files and len(files[n]) <= MAX_SEED]

    def by_ext(ext):
        return sorted(n for n in files if n.lower().endswith(ext.lower()))

    # Archives: small archives the packer makes from demo files.
    for i, members in enumerate([["CRATE.OAT", "LIFT.OAT"], ["hat.BMP", "CRITTERZ.KIP", "world0.tan"]]):
        paths = [os.path.join(tmp, "m", m) for m in members]
        os.makedirs(os.path.join(tmp, "m"), exist_ok=True)
        for m, p in zip(members, paths):
            with open(p, "wb") as f:
                f.write(files[m])
        out = os.path.join(tmp, "seed%d.wpr" % i)
        subprocess.run([wprpack, "create", out] + paths, check=True, stdout=subprocess.DEVNULL)
        with open(out, "rb") as f:
            put("archive", "corpus", "demo%d.wpr" % i, f.read())

    # Attribute files, room files and portal lists are all attribute text.
    for n in small(by_ext(".OAT") + by_ext(".RAT")[:4] + by_ext(".POR")[:3] + ["world0.sat", "world0.tsm"]):
        put("oat", "corpus", n, files[n])
    put("oat", "corpus", "basefile", b"X 1\r\nBASEFILE BASE\r\nR {\r\n  Y 2 3 4\r\n}\r\n" + SEP
        + b"Z TRUE\r\nBASEFILE OTHER\r\n" + SEP + b"W WORD\r\n")
    # A NUL byte in a line refuses it; in a comment it is passed over.
    put("oat", "corpus", "nul_in_value", replaced(files["CRITTER.OAT"], b"BODY_OBJECT", b"BODY_OBJEC\0T"))
    put("oat", "corpus", "nul_in_comment", b"# a note\0 cut\r\nA 1\r\n")
    # An animation entry whose DELAY is no number.
    put("oat", "corpus", "delay_nan",
        replaced(files["CRITTER.OAT"], b"ENTRY_NAME IDLE\r\n", b"ENTRY_NAME IDLE\r\n    DELAY [NAN NAN]\r\n"))
    # Animation entries naming an animation the body lacks, and a loop
    # that ends before it starts.
    put("oat", "corpus", "unknown_anim", replaced(files["CRITTER.OAT"], b"ANIM CRITIDLE\r\n", b"ANIM CRITIDEL\r\n"))
    put("oat", "corpus", "loop_reversed",
        replaced(files["CRITTER.OAT"], b"ENTRY_NAME IDLE\r\n",
                 b"ENTRY_NAME IDLE\r\n    LOOP_START_FRAME 8\r\n    LOOP_END_FRAME 2\r\n"))

    for n in small(by_ext(".BMP"))[:8]:
        put("bmp", "corpus", n, files[n])
    for n in small(by_ext(".vrx")):
        put("vrx", "corpus", n, files[n])
    # A model that ends before its "modelend".
    put("vrx", "corpus", "no_modelend.vrx", files["CRATE.vrx"].replace(b"modelend\r\n", b""))
    model_format_seeds(files, small(by_ext(".vrx"))[:6])
    for n in small(by_ext(".KIP")):
        put("kip", "corpus", n, files[n])

    # Texture files: the palette, the list cut to the textures the
    # animation names, the animation.
    txl = files["level001.txl"]
    records, at = {}, 0
    while at + 12 <= len(txl):
        name = txl[at:at + 8].rstrip(b"\0").decode()
        log2 = struct.unpack("<I", txl[at + 8:at + 12])[0] & 31
        size = (1 << log2) * (1 << log2) * 4 // 3
        records[name] = txl[at:at + 12 + size]
        at += 12 + size
    tan = files["world0.tan"]
    wanted = [w.decode() for w in tan.split() if not w.startswith(b"ASPEED")]
    small_txl = b"".join(records[w] for w in wanted if w in records)
    put("textures", "corpus", "world0", files["mappal.pal"] + SEP + small_txl + SEP + tan)
    # The palette cut short after its first 1,772 bytes.
    put("textures", "corpus", "palette_cut_short", files["mappal.pal"][:1772] + SEP + small_txl + SEP + tan)

    rooms = {"CORR1": "RAFT.OAT", "CORR3": "CRATE.OAT", "FORGE": "RAFT.OAT", "HALL": "CRATE.OAT",
             "SHAFT": "LIFT.OAT", "VAULT": "CRITTER.OAT"}
    for r, attributes in rooms.items():
        put("portals", "corpus", r, files[r + ".POR"] + SEP + files[r + ".vrx"])
        # The target finds the attribute file as OBJ.OAT (among others).
        room_file = files[r + ".RAT"].replace(b"BASEFILE RAFT", b"BASEFILE OBJ")
        put("rooms", "corpus", r, room_file + SEP + files[attributes] + SEP
            + files[r + ".vrx"] + SEP + files[r + ".POR"])
    # A room of one object whose OBJSTR was cut inside its OBJECT word.
    put("rooms", "corpus", "cut_objstr", b"OBJECTS {\r\n  ? {\r\n    OBJSTR OBJ\r\n    BASEFILE OBJ\r\n  }\r\n}\r\n"
        + SEP + files["CRITTER.OAT"] + SEP + files["VAULT.vrx"] + SEP + files["VAULT.POR"])

    put("surfaces", "corpus", "world0", files["world0.sat"] + SEP + files["world0.tsm"])

    # Movies: the demo movies cut to as many first frames as fit in a seed
    # (header size and frame count follow, so the ring frame is left out).
    def movie_head(movie):
        # An older .FLI movie's first frame follows its 128-byte header.
        fli = struct.unpack("<H", movie[4:6])[0] == 0xAF11
        end = 128 if fli else struct.unpack("<I", movie[80:84])[0]
        count = 0
        while count < struct.unpack("<H", movie[6:8])[0]:
            size = struct.unpack("<I", movie[end:end + 4])[0]
            if count > 0 and end + size > MAX_SEED:
                break
            end += size
            count += 1
        head = bytearray(movie[:end])
        struct.pack_into("<I", head, 0, end)
        struct.pack_into("<H", head, 6, count)
        return bytes(head)

    for name in ("DROWN.FLC", "FAINT.FLC", "FINAL.FLC", "INTRO.FLC"):
        with open(os.path.join(data, name), "rb") as f:
            put("flic", "corpus", name, movie_head(f.read()))

    # A movie's sound track (the WAVE file beside it), cut to its first
    # samples with the RIFF and data sizes to match.
    def wave_head(wave):
        at = 12
        out = bytearray(wave[:12])
        while at + 8 <= len(wave):
            kind = wave[at:at + 4]
            size = struct.unpack("<I", wave[at + 4:at + 8])[0]
            if kind == b"data":
                size = min(size, MAX_SEED - len(out) - 8) & ~3
                out += b"data" + struct.pack("<I", size) + wave[at + 8:at + 8 + size]
                break
            out += wave[at:at + 8 + size + (size & 1)]
            at += 8 + size + (size & 1)
        struct.pack_into("<I", out, 4, len(out) - 8)
        return bytes(out)

    with open(os.path.join(data, "W1START.WAV"), "rb") as f:
        put("wav_image", "seeds", "W1START.WAV", wave_head(f.read()))

    crypt_seeds(build, tmp, wprpack, movie_head, wave_head)

    # Path-finding areas: the demo level's area as the target's FUZZ, its
    # map cut to its first rows (map_size follows), with CR LF and LF line
    # ends, and as an outdated version.
    for area in sorted(n[:-4] for n in files if n.lower().endswith(".hdr")):
        header, cells = area_cut(files, area, b"FUZZ")
        put("area", "corpus", area, header + SEP + cells)
        put("area", "corpus", area + "_lf", header.replace(b"\r\n", b"\n") + SEP + cells)
        put("area", "corpus", area + "_v4", header.replace(b"version: 5", b"version: 4", 1) + SEP + cells)

    # The depths' hound: its attribute file, its den's and the pit's room
    # and portal files, two of its animations, and the den's area (its
    # model is larger than a seed may be).
    out = os.path.join(tmp, "depths.wpr")
    os.makedirs(out)
    subprocess.run([wprpack, "extract", os.path.join(data, "depths.wpr"), out], check=True,
                   stdout=subprocess.DEVNULL)
    depths = {}
    for name in ("HOUND.OAT", "DDEN.RAT", "DDEN.POR", "DPIT.RAT", "DPIT.POR", "HNDJUMP.KIP", "HNDCBITE.KIP",
                 "DEN.hdr", "DEN.map"):
        with open(os.path.join(out, name), "rb") as f:
            depths[name] = f.read()
    for n in ("HOUND.OAT", "DDEN.RAT", "DDEN.POR", "DPIT.RAT", "DPIT.POR"):
        put("oat", "corpus", n, depths[n])
    for n in ("HNDJUMP.KIP", "HNDCBITE.KIP"):
        put("kip", "corpus", n, depths[n])
    header, cells = area_cut(depths, "DEN", b"FUZZ")
    put("area", "corpus", "DEN", header + SEP + cells)

    # The depths' ogres: the two attribute files, the passage's, arena's
    # and hall's room and portal files, two of the ogre's animations and
    # the arena's area.
    ogres = ("OGRE.OAT", "OGRECHF.OAT", "DPASS.RAT", "DPASS.POR", "DARENA.RAT", "DARENA.POR", "DTHRONE.RAT",
             "DTHRONE.POR")
    for name in ogres + ("OGRLOOK.KIP", "OGRDODGL.KIP", "ARENA.hdr", "ARENA.map"):
        with open(os.path.join(out, name), "rb") as f:
            depths[name] = f.read()
    for n in ogres:
        put("oat", "corpus", n, depths[n])
    for n in ("OGRLOOK.KIP", "OGRDODGL.KIP"):
        put("kip", "corpus", n, depths[n])
    header, cells = area_cut(depths, "ARENA", b"FUZZ")
    put("area", "corpus", "ARENA", header + SEP + cells)

    # The spire's orb room (its room file with its mesh and portals) and
    # the mill's portals; the mill's room file is larger than a seed may be.
    # The unit cube of its edit object writes its lighting terms one a line
    # and its part's stack steps.
    out = os.path.join(tmp, "spire.wpr")
    os.makedirs(out)
    subprocess.run([wprpack, "extract", os.path.join(data, "spire.wpr"), out], check=True,
                   stdout=subprocess.DEVNULL)
    spire = {}
    for name in ("SORB.RAT", "SORB.POR", "SORB.vrx", "SMILL.POR", "SMILL.vrx", "UNITCUBE.vrx"):
        with open(os.path.join(out, name), "rb") as f:
            spire[name] = f.read()
    put("rooms", "corpus", "SORB", spire["SORB.RAT"] + SEP + files["CRATE.OAT"] + SEP
        + spire["SORB.vrx"] + SEP + spire["SORB.POR"])
    put("portals", "corpus", "SMILL", spire["SMILL.POR"] + SEP + spire["SMILL.vrx"])
    put("oat", "corpus", "SORB.RAT", spire["SORB.RAT"])
    put("vrx", "corpus", "UNITCUBE.vrx", spire["UNITCUBE.vrx"])

    # The grotto's creatures and machines: the pike, the bats' roost with its
    # rope, the works' simple movers.
    for n in ("PIKE.OAT", "G1NEST.RAT", "G1ROOST.RAT", "G1WORKS.RAT"):
        with open(os.path.join(ROOT, "content", "world1", n), "rb") as f:
            put("oat", "corpus", n, f.read())

    for demo in ("world0.dem", "tour0.dem", "forge.dem", "rope.dem", "gameover.dem", "hound.dem", "ogre.dem",
                 "chief.dem", "arena.dem", "pit.dem", "mill.dem", "works.dem", "pikes.dem", "loft.dem"):
        with open(os.path.join(ROOT, "content", "demos", demo), "rb") as f:
            put("demo_script", "corpus", demo, f.read())

    with open(os.path.join(ROOT, "tests", "emulator", "vantu_keys.txt"), "rb") as f:
        put("key_script", "corpus", "vantu_keys.txt", f.read())
    put("key_script", "corpus", "all_actions.txt",
        b"# every action\n100 down Left\n+50 up Left\n400 tap Enter\n500 down 0x1d\n"
        b"600 bytes e0 2a 0x4b\n700 joy -32768 0 1\nwait level\n300 down Up\n+50 up Up\n"
        b"wait menu\n200 tap Enter\n")

    # A recording of three frames with key events.
    rec = b"VR12"
    for frame, keys, dt in [(1, [], 1 / 60), (2, [(1, 0x1E, 0.01)], 0.02), (3, [(0, 0x1E, 0.03), (1, 0x39, 0.031)], 0.2)]:
        rec += b"SF" + struct.pack("<i", frame)
        rec += b"UK" + struct.pack("<I", len(keys)) + b"".join(struct.pack("<BBf", *k) for k in keys)
        rec += b"EF" + struct.pack("<if", frame, dt)
    put("recording", "corpus", "three_frames.rec", rec)
    # The forge's recording: its first 36 frames (the first keys), then
    # the frame of its drowning (numbered 37), whose movie reads a key
    # batch for each of its frames.
    with open(os.path.join(data, "forge.rec"), "rb") as f:
        forge = f.read()

    def rec_frame(n):
        start = forge.index(b"SF" + struct.pack("<i", n))
        end = forge.index(b"EF" + struct.pack("<i", n), start) + 10
        return forge[start:end]

    death = rec_frame(1539)
    death = (b"SF" + struct.pack("<i", 37) + death[6:-10] + b"EF" + struct.pack("<i", 37)
             + death[-4:])
    put("recording", "corpus", "forge_death.rec", forge[:4] + b"".join(rec_frame(n) for n in range(1, 37))
        + death)

    # Binary-load files: a loop at $0600 with its run address, and a
    # segment without the $FFFF marker.
    program = bytes([0xA9, 0x22, 0x8D, 0x0A, 0xD4, 0x8D, 0x18, 0xD0, 0x4C, 0x00, 0x06])
    loop_file = (b"\xff\xff" + struct.pack("<HH", 0x600, 0x600 + len(program) - 1) + program
                 + struct.pack("<HH", 0x2E0, 0x2E1) + struct.pack("<H", 0x600))
    plain_segment = struct.pack("<HH", 0x4000, 0x4003) + b"\x01\x02\x03\x04"
    put("emulator_images", "corpus", "loop.bin", loop_file)
    put("emulator_images", "corpus", "plain_segment.bin", plain_segment)

    # Disk images: a few small sectors each of the three layouts, one with
    # a sector size of 0 in its header, and a raw image.
    def disk_header(sector_size, body):
        paragraphs = len(body) // 16
        return (b"\x96\x02" + struct.pack("<HH", paragraphs & 0xFFFF, sector_size)
                + bytes([paragraphs >> 16]) + bytes(9) + body)

    def sectors(first, last, size):
        return b"".join(bytes([s]) * size for s in range(first, last + 1))

    put("disk_images", "corpus", "single_density.atr", disk_header(128, sectors(1, 8, 128)))
    put("disk_images", "corpus", "double_density.atr",
        disk_header(256, sectors(1, 3, 128) + sectors(4, 8, 256)))
    put("disk_images", "corpus", "full_boot_area.atr",
        disk_header(256, sectors(1, 3, 128) + bytes(384) + sectors(4, 6, 256)))
    put("disk_images", "corpus", "raw.xfd", sectors(1, 5, 128))
    put("disk_images", "corpus", "zero_sector_size.atr", disk_header(0, bytes(128)))

    # The monitor's loads: the binary-load files above at $2000, and a file
    # that runs past the end of memory.
    put("monitor_load", "corpus", "loop.bin", struct.pack("<H", 0x2000) + loop_file)
    put("monitor_load", "corpus", "plain_segment.bin", struct.pack("<H", 0x2000) + plain_segment)
    put("monitor_load", "corpus", "to_memory_end.bin", struct.pack("<H", 0xFFF0) + bytes(range(64)))
    reader_seeds(files, data)
    cr_line_end_seeds()

    # ---- Inputs that once failed -----------------------------------------
    entry = bytearray(32)
    entry[0:5] = b"A.DAT"
    entry[20:24] = struct.pack("<I", 0xFFFFFFF0)
    entry[24:28] = struct.pack("<I", 16)
    put("archive", "regressions", "packed_size_4g.wpr", SIGNATURE + b"\0\0\0" + scramble(bytes(entry)))
    put("oat", "regressions", "includes_itself", b"BASEFILE FUZZ\r\n")
    put("oat", "regressions", "includes_its_includer", b"BASEFILE BASE\r\n" + SEP + b"BASEFILE FUZZ\r\n")
    put("oat", "regressions", "records_6000_deep", b"a {\r\n" * 6000)
    bmp = bytearray(54)
    bmp[0:2] = b"BM"
    struct.pack_into("<IIiiHHI", bmp, 10, 54, 40, 4, 0x7FFFFFFF, 1, 24, 0)
    put("bmp", "regressions", "tall_24_bit_no_pixels.bmp", bytes(bmp))
    put("kip", "regressions", "frames_int_min.kip", b"frames -2147483648\r\nparts 0\r\n")
    put("kip", "regressions", "frames_beyond_int.kip", b"frames 99999999999\r\nparts 0\r\n")
    put("vrx", "regressions", "counts_beyond_int.vrx", b"objectbegin X 99999999999 4 0 12\r\nvertex 1e39 0 0\r\n")
    put("textures", "regressions", "speed_1e-40",
        files["mappal.pal"] + SEP + small_txl + SEP + (" ".join(wanted) + " ASPEED1e-40\r\n").encode())
    put("textures", "regressions", "txl_claims_gigabytes",
        files["mappal.pal"] + SEP + (b"BIG\0\0\0\0\0" + struct.pack("<I", 12)) * 299 + SEP)
    put("key_script", "regressions", "relative_time_overflow.txt", b"10 tap A\n+9223372036854775807 tap A\n")
    put("key_script", "regressions", "nanoseconds_wrap.txt", b"18446744073710 tap B\n")
    head = b"VR12SF" + struct.pack("<i", 1) + b"UK" + struct.pack("<I", 0) + b"EF" + struct.pack("<i", 1)
    put("recording", "regressions", "frame_time_nan.rec", head + struct.pack("<I", 0x7FC00000))
    put("recording", "regressions", "frame_time_minus_1e30.rec", head + struct.pack("<f", -1e30))
    put("world_list", "regressions", "nul_led_line", b"\0")
    put("player_list", "regressions", "trailing_cr_and_star", b"B*\r*\nA*\n")
    put("playlist", "regressions", "volume_beyond_int", b"FLIC X.FLC\nVOLUME 99999999999999999999\n")
    shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
