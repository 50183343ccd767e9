# A real FTP server for the tests: pyftpdlib on a free port of 127.0.0.1 (or the address
# given), one user with its own folder. Prints the port on the first line of its output,
# then serves until killed.
#   ftp_test_server.py ROOT USER PASSWORD [--host ADDR] [--cert PEM] [--masquerade ADDR]
# --cert serves explicit FTP over TLS with that certificate and key; --masquerade makes
# PASV replies name another address; --no-epsv refuses EPSV; --no-rest refuses REST; --byte-names keeps names that
# are not UTF-8 as their bytes (a Latin-1 file "caf\xE9.txt" is listed, found and created
# under exactly those bytes) instead of replacing them.
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("user")
parser.add_argument("password")
parser.add_argument("--host", default="127.0.0.1")
parser.add_argument("--cert")
parser.add_argument("--masquerade")
parser.add_argument("--no-epsv", action="store_true")
parser.add_argument("--byte-names", action="store_true")
parser.add_argument("--no-rest", action="store_true")
args = parser.parse_args()

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
handler = FTPHandler
if args.cert:
    from pyftpdlib.handlers import TLS_FTPHandler
    handler = TLS_FTPHandler
    handler.certfile = args.cert
if args.byte_names:
    import pyftpdlib.handlers

    class ByteNamesHandler(handler):
        unicode_errors = "surrogateescape"

        def push(self, s):
            # Replies may quote such a name too: its bytes go back as they came.
            pyftpdlib.handlers.asynchat.async_chat.push(self, s.encode("utf8", "surrogateescape"))

    handler = ByteNamesHandler
handler.authorizer = authorizer
if args.no_epsv:
    # An older server: EPSV is answered "500 not understood", so clients fall back on PASV.
    handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k != "EPSV"}
if args.no_rest:
    # A server that cannot resume: REST is "500 not understood" and FEAT leaves it out.
    handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k != "REST"}
if args.masquerade:
    handler.masquerade_address = args.masquerade
logging.basicConfig(level=logging.WARNING)
server = FTPServer((args.host, 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
