"""An independent reader and writer of the strong key ring format, from docs/file-format.md
alone, on PyNaCl: the tests check ours against it in both directions.

  strong_oracle.py seal PASSFILE TEXTFILE OPS MEMKIB OUTFILE
  strong_oracle.py open PASSFILE INFILE OUTFILE     (exit 1 when refused)
"""
import os
import struct
import sys

import nacl.bindings as b
import nacl.exceptions
import nacl.pwhash

MAGIC = b"\x89TNPAD\r\n"


def derive(passphrase, salt, ops, mem_kib):
    return nacl.pwhash.argon2id.kdf(32, passphrase, salt, opslimit=ops, memlimit=mem_kib * 1024)


def seal(passphrase, text, ops, mem_kib):
    salt, nonce = os.urandom(16), os.urandom(24)
    header = MAGIC + bytes([1, 1]) + struct.pack("<II", ops, mem_kib) + salt + nonce
    key = derive(passphrase, salt, ops, mem_kib)
    return header + b.crypto_aead_xchacha20poly1305_ietf_encrypt(text, header, nonce, key)


def open_(passphrase, data):
    header = data[:58]
    if len(header) < 58 or header[:8] != MAGIC or header[8] != 1 or header[9] != 1:
        raise ValueError("not a strong key ring")
    ops, mem_kib = struct.unpack("<II", header[10:18])
    key = derive(passphrase, header[18:34], ops, mem_kib)
    return b.crypto_aead_xchacha20poly1305_ietf_decrypt(data[58:], header, header[34:58], key)


def read(name):
    with open(name, "rb") as f:
        return f.read()


def main(args):
    if args[0] == "seal":
        out = seal(read(args[1]), read(args[2]), int(args[3]), int(args[4]))
        target = args[5]
    else:
        try:
            out = open_(read(args[1]), read(args[2]))
        except (ValueError, nacl.exceptions.CryptoError):
            return 1
        target = args[3]
    with open(target, "wb") as f:
        f.write(out)
    return 0


sys.exit(main(sys.argv[1:]))
