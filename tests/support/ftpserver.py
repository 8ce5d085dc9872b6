#!/usr/bin/python3
# The FTP server of the tests: one user with full rights on one folder, on a loopback port.
# Paths are taken with "\" as a folder separator too, as Windows FTP servers do.
# Usage: ftpserver.py ROOT USER PASSWORD PORT [RATE [LIFE [DELAY]]]
#   PORT 0: a free one; the port is printed.
#   RATE: bytes per second each way on a data connection, in chunks of at most RATE bytes, so a
#         test can stop the server mid-transfer or make it trickle.
#   LIFE: seconds after which the server ends by itself (0: never), so a trickle is bounded.
#   DELAY: milliseconds before each answer once a user has logged in.
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class BackslashFS(AbstractedFS):
    def ftpnorm(self, ftppath):
        return super().ftpnorm(ftppath.replace("\\", "/"))


def main():
    root, user, password, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    rate = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    life = float(sys.argv[6]) if len(sys.argv) > 6 else 0
    delay = float(sys.argv[7]) / 1000 if len(sys.argv) > 7 else 0
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    class Handler(FTPHandler):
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
        class Throttled(ThrottledDTPHandler):
            read_limit = rate
            write_limit = rate
            ac_in_buffer_size = min(65536, rate)
            ac_out_buffer_size = min(65536, rate)
        Handler.dtp_handler = Throttled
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
