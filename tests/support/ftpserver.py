#!/usr/bin/python3
# The FTP server of the tests: one user with full rights on one folder, on a loopback port.
# Paths are taken with "\" as a folder separator too, as Windows FTP servers do.
# Usage: ftpserver.py ROOT USER PASSWORD PORT [RATE]   (PORT 0: a free one; the port is printed;
# RATE: bytes per second each way on a data connection, so a test can stop the server mid-transfer)
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class BackslashFS(AbstractedFS):
    def ftpnorm(self, ftppath):
        return super().ftpnorm(ftppath.replace("\\", "/"))


def main():
    root, user, password, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = BackslashFS
    handler.permit_foreign_addresses = True
    handler.passive_ports = None
    rate = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    if rate > 0:
        ThrottledDTPHandler.read_limit = rate
        ThrottledDTPHandler.write_limit = rate
        handler.dtp_handler = ThrottledDTPHandler
    server = FTPServer(("127.0.0.1", port), handler)
    print(server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
