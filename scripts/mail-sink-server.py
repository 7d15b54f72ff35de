#!/usr/bin/python3
"""The test mail server: SMTP with implicit TLS on one port and STARTTLS on another, both on
127.0.0.1, both demanding AUTH (LOGIN or PLAIN) with one test account. A third port speaks plain
SMTP without STARTTLS and takes the login in the clear: the bait that shows a client never sends
a password or a message unencrypted. Each accepted message is
stored as OUT/<time>-<n>.eml exactly as received (written to a hidden part file and renamed, so
that a reader never sees half a message). When both ports listen, their numbers are written to
the ready file as "tls starttls plain"."""

import argparse
import asyncio
import itertools
import os
import signal
import ssl
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Store:
    def __init__(self, out):
        self.out = out
        self.serial = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        name = "%d-%d-%d" % (time.time_ns(), os.getpid(), next(self.serial))
        part = os.path.join(self.out, "." + name + ".part")
        with open(part, "wb") as f:
            f.write(envelope.original_content or b"")
        os.chmod(part, 0o644)
        os.rename(part, os.path.join(self.out, name + ".eml"))
        return "250 OK stored " + name


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--ready", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password-file", required=True)
    a = p.parse_args()
    with open(a.password_file, encoding="utf-8") as f:
        password = f.read().strip()

    def authenticate(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword)
              and data.login == a.user.encode() and data.password == password.encode())
        # handled=False: aiosmtpd then answers 535 itself (by default it expects the hook to answer).
        return AuthResult(success=ok, handled=False)

    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    store = Store(a.out)

    def implicit():
        # The connection is encrypted from its first byte, so AUTH needs no STARTTLS here.
        return SMTP(store, hostname="tavlo-mail-sink", authenticator=authenticate,
                    auth_required=True, auth_require_tls=False, data_size_limit=64 << 20)

    def starttls():
        return SMTP(store, hostname="tavlo-mail-sink", authenticator=authenticate,
                    auth_required=True, auth_require_tls=True, tls_context=ctx,
                    require_starttls=True, data_size_limit=64 << 20)

    def plain():
        return SMTP(store, hostname="tavlo-mail-sink", authenticator=authenticate,
                    auth_required=True, auth_require_tls=False, data_size_limit=64 << 20)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    tls = loop.run_until_complete(loop.create_server(implicit, "127.0.0.1", 0, ssl=ctx))
    servers = [tls,
               loop.run_until_complete(loop.create_server(starttls, "127.0.0.1", 0)),
               loop.run_until_complete(loop.create_server(plain, "127.0.0.1", 0))]
    ports = " ".join(str(s.sockets[0].getsockname()[1]) for s in servers) + "\n"
    tmp = a.ready + ".part"
    with open(tmp, "w") as f:
        f.write(ports)
    os.rename(tmp, a.ready)
    for s in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(s, loop.stop)
    loop.run_forever()
    for s in servers:
        s.close()


if __name__ == "__main__":
    main()
