#!/usr/bin/python3
# The mail server of the tests, on a loopback port. Every message it takes is written to FOLDER as
# one JSON file: the envelope, the raw message, and what Python's own mail parser reads in it.
# Usage: smtpserver.py FOLDER MODE PORT [CERT KEY [USER PASSWORD]]
#   MODE plain | starttls (STARTTLS required) | ssl (implicit TLS) | refuse (550 to every
#        recipient) | silent (takes the connection, never answers) | trickle (answers one byte
#        every two seconds)
#   PORT 0: a free one; the port is printed.
#   With USER and PASSWORD, authentication is required (after STARTTLS).
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Keep:
    def __init__(self, folder):
        self.folder = folder
        # A restarted server goes on counting: no message overwrites one taken before.
        self.count = len([n for n in os.listdir(folder) if n.endswith(".json")])

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.content if isinstance(envelope.content, bytes) else envelope.content.encode()
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        self.count += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "raw": raw.decode("ascii", "replace"),
            "header_names": [k for k, _ in msg.items()],
            "subject": str(msg["subject"]),
            "to": str(msg["to"]),
            "from": str(msg["from"]),
            "body": body.get_content() if body is not None else "",
            "defects": [type(d).__name__ for d in msg.defects],
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "auth": bool(session.authenticated),
        }
        name = os.path.join(self.folder, "%06d.json" % self.count)
        with open(name + ".tmp", "w") as f:
            json.dump(record, f)
        os.rename(name + ".tmp", name)
        return "250 2.0.0 Ok: queued as test%d" % self.count


class Refuse(Keep):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        return "550 5.1.1 <%s>: Recipient address rejected" % address


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def raw_server(port, trickle):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    held = []

    def talk(conn):
        try:
            for b in b"220 slow.example ESMTP here at last\r\n" * 100:
                conn.sendall(bytes([b]))
                time.sleep(2)
        except OSError:
            pass

    while True:
        conn, _ = listener.accept()
        held.append(conn)
        if trickle:
            threading.Thread(target=talk, args=(conn,), daemon=True).start()


def main():
    folder, mode, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    cert = sys.argv[4] if len(sys.argv) > 4 else ""
    key = sys.argv[5] if len(sys.argv) > 5 else ""
    user = sys.argv[6] if len(sys.argv) > 6 else ""
    password = sys.argv[7] if len(sys.argv) > 7 else ""
    if mode in ("silent", "trickle"):
        raw_server(port, mode == "trickle")
        return
    port = port or free_port()
    context = None
    if cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    kwargs = {}
    if user:
        def check(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login == user.encode() and auth_data.password == password.encode()
            return AuthResult(success=ok, handled=False)
        # Implicit TLS counts as none for the server's own rule, which looks at STARTTLS only.
        kwargs.update(authenticator=check, auth_required=True, auth_require_tls=mode != "ssl")
    if mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True)
    elif mode == "ssl":
        kwargs.update(ssl_context=context)
    handler = Refuse(folder) if mode == "refuse" else Keep(folder)
    controller = Controller(handler, hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        threading.Event().wait()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
