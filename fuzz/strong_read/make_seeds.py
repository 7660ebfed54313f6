"""Writes the seeds of fuzz_strong_read: strong files under the passphrase "fuzz", keyed as
the fuzz build keys them (BLAKE2b-256 of the passphrase keyed with the salt, in place of
Argon2id). Run: /usr/bin/python3 fuzz/strong_read/make_seeds.py"""
import os
import struct

import nacl.bindings as b
import nacl.hash

MAGIC = b"\x89TNPAD\r\n"
KEYRING = (b'<?xml version="1.0"?>\n<TresnikData>\n  <Page name="Mail" information="" program="">\n'
           b'    <Item description="Post" user="anna" password="s3cr&lt;t" last_update="2026/12/01"/>\n'
           b'  </Page>\n</TresnikData>\n')


def seal(text, ops=1, mem_kib=16384, salt=b"s" * 16, nonce=b"n" * 24, passphrase=b"fuzz"):
    header = MAGIC + bytes([1, 1]) + struct.pack("<II", ops, mem_kib) + salt + nonce
    key = nacl.hash.blake2b(passphrase, digest_size=32, key=salt, encoder=nacl.encoding.RawEncoder)
    return header + b.crypto_aead_xchacha20poly1305_ietf_encrypt(text, header, nonce, key)


seeds = {
    "keyring.crp": seal(KEYRING),
    "declaration-only.crp": seal(b'<?xml version="1.0"?>'),
    "empty-text.crp": seal(b""),
    "other-passphrase.crp": seal(KEYRING, passphrase=b"not fuzz"),
    "too-much-memory.crp": seal(KEYRING, mem_kib=4 * 1024 * 1024 + 1),
    "header-only.crp": seal(b"")[:58],
    "magic-and-garbage.crp": MAGIC + bytes(range(40)),
    "plain-text.xml": KEYRING,
}
os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus"))
for name, data in seeds.items():
    with open(name, "wb") as f:
        f.write(data)
