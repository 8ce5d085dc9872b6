#!/usr/bin/python3
# The FTP server of the tests: one user with full rights on one folder, on a loopback port.
# Paths are taken with "\" as a folder separator too, as Windows FTP servers do.
# Usage: ftpserver.py ROOT USER PASSWORD PORT [RATE [LIFE [DELAY [TLS CERT KEY]]]]
#   PORT 0: a free one; the port is printed.
#   RATE: bytes per second each way on a data connection, in chunks of at most RATE bytes, so a
#         test can stop the server mid-transfer or make it trickle.
#   LIFE: seconds after which the server ends by itself (0: never), so a trickle is bounded.
#   DELAY: milliseconds before each answer once a user has logged in.
#   TLS: "offer" (explicit FTPS, AUTH TLS offered) or "require" (no login nor data without it),
#        with the server's certificate chain CERT and its key KEY as PEM files.
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class BackslashFS(AbstractedFS):
    def ftpnorm(self, ftppath):
        return super().ftpnorm(ftppath.replace("\\", "/"))


def main():
    root, user, password, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    rate = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    life = float(sys.argv[6]) if len(sys.argv) > 6 else 0
    delay = float(sys.argv[7]) / 1000 if len(sys.argv) > 7 else 0
    tls = sys.argv[8] if len(sys.argv) > 8 else ""
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    base, dtp = FTPHandler, ThrottledDTPHandler if rate > 0 else DTPHandler
    if tls:
        from pyftpdlib.handlers import SSLConnection, TLS_FTPHandler

        base = TLS_FTPHandler
        plain = dtp

        class SecureDTP(SSLConnection, plain):
            def __init__(self, sock, cmd_channel):
                super().__init__(sock, cmd_channel)
                if self.cmd_channel._prot:
                    self.secure_connection(self.cmd_channel.ssl_context)

            def use_sendfile(self):
                return False

            # A client that starts TLS on the data connection before its STOR or RETR (libcurl
            # does) must not find the connection closed as an idle one.
            def readable(self):
                if self._ssl_accepting and not self._ssl_established:
                    return True
                return super().readable()

        dtp = SecureDTP

    class Handler(base):
        def respond(self, resp, logfun=None):
            if delay and self.authenticated:
                time.sleep(delay)
            if logfun is None:
                super().respond(resp)
            else:
                super().respond(resp, logfun)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = BackslashFS
    Handler.permit_foreign_addresses = True
    Handler.passive_ports = None
    if rate > 0:
        class Throttled(dtp):
            read_limit = rate
            write_limit = rate
            ac_in_buffer_size = min(65536, rate)
            ac_out_buffer_size = min(65536, rate)
        dtp = Throttled
    Handler.dtp_handler = dtp
    if tls:
        Handler.certfile = sys.argv[9]
        Handler.keyfile = sys.argv[10]
        Handler.tls_control_required = tls == "require"
        Handler.tls_data_required = tls == "require"
    server = FTPServer(("127.0.0.1", port), Handler)
    print(server.address[1], flush=True)
    if life > 0:
        end = time.monotonic() + life
        while time.monotonic() < end:
            server.serve_forever(timeout=0.1, blocking=False, handle_exit=False)
        server.close_all()
    else:
        server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
