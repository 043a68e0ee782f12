#!/usr/bin/env python3
"""A fake account, version and download server for the tests (standard library only).

Started by a test on 127.0.0.1 with an ephemeral port; the first line it prints is the port. Every
endpoint the client uses answers with a default; a test scripts other answers per route and reads back
each request it made. It ends when its parent process goes away.

Control endpoints (never recorded):
  GET  /__requests   every recorded request, in order: {"method", "path", "headers": [[name, value]...], "body"}
  POST /__scenario   {"routes": {"METHOD /path": answer-or-list-of-answers, ...}} replaces those routes
  POST /__reset      back to the default routes, log emptied

A route key is "METHOD /path"; a key ending in "*" matches every path with that beginning. A list of
answers is used one per request, the last one repeating. An answer is an object with:
  status          HTTP status (200)
  json            a JSON value to send; the texts "$access" and "$refresh" become fresh signed-looking tokens
  text            a body sent as it stands
  base64          a body of these bytes, given in Base64 (bytes that are no valid UTF-8)
  nest            [open, close, depth]: "$nest" in "text" or "jwt_payload" becomes open * depth + close * depth
  jwt_payload     a text; the text "$jwt" in "json" becomes a signed-looking token with this payload
  raw             these bytes sent in place of the whole answer (status line and headers too), then close
  raw_base64      the same, given in Base64
  bytes           a body of that many bytes (a repeating pattern)
  headers         [[name, value], ...] sent in this order
  delay_ms        wait this long before answering
  truncate_after  send only this many body bytes (the announced length stays the full one), then close
  announce        announce this Content-Length whatever the body's length, then close
  no_length       send no Content-Length; the body ends when the connection closes
  trickle_ms      send the headers at once, then the body one byte every this many milliseconds
  huge_token      a body {"token": "AAA...", "refresh_token": "r"} whose token has this many characters,
                  streamed without holding it in memory
  require_bearer  answer 401 unless the request carries "Authorization: Bearer ..."
  access_exp      lifetime in seconds of "$access" tokens (3600); refresh_exp likewise (7776000)
  opaque_tokens   "$access" and "$refresh" become tokens without an "exp" claim

Run by hand:  python3 fake_server.py [--scenario scenario.json] [--tls cert.pem key.pem] [--host 127.0.0.2]
With --tls it speaks https with the given certificate (tests use a self-signed one to show that the
client refuses a certificate it cannot verify).
"""

import base64
import copy
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

TOKEN_COUNTER = [0]
COUNTER_LOCK = threading.Lock()


def _b64(data):
    return base64.urlsafe_b64encode(json.dumps(data, separators=(",", ":")).encode()).rstrip(b"=").decode()


def make_token(kind, lifetime, opaque=False):
    with COUNTER_LOCK:
        TOKEN_COUNTER[0] += 1
        n = TOKEN_COUNTER[0]
    if opaque:
        return "%s-opaque-%d" % (kind, n)
    claims = {"exp": int(time.time()) + int(lifetime), "sub": "user-1", "kind": kind, "n": n}
    return "%s.%s.%s" % (_b64({"alg": "HS256", "typ": "JWT"}), _b64(claims), "sig%d" % n)


PROFILE = {"email": "ada@example.test", "full_name": "Ada Tester", "isEmailNotificationsEnabled": False}
TOKENS = {"token": "$access", "refresh_token": "$refresh"}
A = "/api/v1/authentication/"

DEFAULT_ROUTES = {
    "GET /api/v1/profile/": {"status": 200, "json": PROFILE, "require_bearer": True},
    "PUT /api/v1/profile/marketing/consent/": {"status": 200, "json": {"success": True}, "require_bearer": True},
    "DELETE /api/v1/profile/": {"status": 204, "require_bearer": True},
    "POST " + A + "auth/register/": {"status": 201, "json": TOKENS},
    "POST " + A + "auth/login/": {"status": 200, "json": TOKENS},
    "POST " + A + "auth/refresh/": {"status": 200, "json": TOKENS},
    "POST " + A + "two-factor-authentication/login-send-code/": {"status": 200, "json": {"message": "Code sent"}},
    "POST " + A + "two-factor-authentication/resend/": {"status": 200, "json": {"message": "Code sent again"}},
    "POST " + A + "two-factor-authentication/verify-code/": {"status": 200, "json": TOKENS},
    "POST " + A + "two-factor-authentication/exchange/": {"status": 200, "json": TOKENS},
    "POST " + A + "oauth/device/code/": {"status": 200, "json": {
        "device_code": "device-code-1", "user_code": "ABCD-EFGH",
        "verification_uri": "https://accounts.example.test/device",
        "verification_uri_complete": "https://accounts.example.test/device?user_code=ABCD-EFGH",
        "interval": 1, "expires_in": 120}},
    "POST " + A + "oauth/device/token/": {"status": 400, "json": {"error": "authorization_pending"}},
    "POST " + A + "oauth/link/": {"status": 200, "json": {"token": "$access", "refresh_token": "$refresh",
                                                         "user": {"email": "ada@example.test"}}},
    "GET /frellix/version/": {"status": 200, "json": {
        "current_version": "1.2.0", "release_date": "2026-12-01",
        "release_notes": {"en": ["Faster meters", "New presets"], "de": ["Schnellere Anzeigen"]},
        "update_message": {"en": "Version 1.2.0 is here", "de": "Version 1.2.0 ist da"},
        "force_update": False,
        "download_urls": {"mac": "$base/downloads/BrisolanLimiter.dmg",
                          "macx86": "$base/downloads/BrisolanLimiter-x86.dmg",
                          "mac_auv2": "", "macx86_auv2": "", "windows": "$base/downloads/setup.exe"}}},
    "GET /downloads/*": {"status": 200, "bytes": 200000,
                         "headers": [["Content-Type", "application/octet-stream"]]},
}


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.routes = copy.deepcopy(DEFAULT_ROUTES)
        self.used = {}
        self.log = []

    def reset(self):
        with self.lock:
            self.routes = copy.deepcopy(DEFAULT_ROUTES)
            self.used = {}
            self.log = []

    def answer_for(self, method, path):
        key = method + " " + path.split("?", 1)[0]
        with self.lock:
            chosen = key if key in self.routes else None
            if chosen is None:
                prefixes = [k for k in self.routes if k.endswith("*") and key.startswith(k[:-1])]
                chosen = max(prefixes, key=len) if prefixes else None
            if chosen is None:
                return None
            answer = self.routes[chosen]
            if isinstance(answer, list):
                index = self.used.get(chosen, 0)
                self.used[chosen] = index + 1
                answer = answer[min(index, len(answer) - 1)]
            return copy.deepcopy(answer)


STATE = State()


def substitute(value, answer, base):
    if isinstance(value, dict):
        return {k: substitute(v, answer, base) for k, v in value.items()}
    if isinstance(value, list):
        return [substitute(v, answer, base) for v in value]
    if isinstance(value, str):
        opaque = bool(answer.get("opaque_tokens"))
        if value == "$access":
            return make_token("access", answer.get("access_exp", 3600), opaque)
        if value == "$refresh":
            return make_token("refresh", answer.get("refresh_exp", 7776000), opaque)
        if value == "$jwt":
            payload = nested(answer.get("jwt_payload", "{}"), answer).encode()
            return "%s.%s.sig" % (_b64({"alg": "HS256"}), base64.urlsafe_b64encode(payload).rstrip(b"=").decode())
        return value.replace("$base", base)
    return value


def nested(text, answer):
    if "nest" not in answer:
        return text
    opening, closing, depth = answer["nest"]
    return text.replace("$nest", opening * int(depth) + closing * int(depth))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _send(self, status, body=b"", headers=(), length=None, close_after=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if length is not False:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        data = body if close_after is None else body[:close_after]
        try:
            self.wfile.write(data)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def _send_stream(self, status, headers, length, chunks, pause=0.0):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            for chunk in chunks:
                self.wfile.write(chunk)
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def _control(self, method, body):
        if method == "GET" and self.path == "/__requests":
            with STATE.lock:
                data = json.dumps(STATE.log).encode()
            return self._send(200, data, [["Content-Type", "application/json"]])
        if method == "POST" and self.path == "/__scenario":
            scenario = json.loads(body.decode() or "{}")
            with STATE.lock:
                for key, answer in scenario.get("routes", {}).items():
                    STATE.routes[key] = answer
                    STATE.used.pop(key, None)
            return self._send(200, b"{}")
        if method == "POST" and self.path == "/__reset":
            STATE.reset()
            return self._send(200, b"{}")
        return self._send(404, b"{}")

    def _handle(self, method):
        body = self._body()
        if self.path.startswith("/__"):
            return self._control(method, body)

        with STATE.lock:
            STATE.log.append({"method": method, "path": self.path,
                              "headers": [[k, v] for k, v in self.headers.items()],
                              "body": body.decode("utf-8", "replace")})

        answer = STATE.answer_for(method, self.path)
        if answer is None:
            return self._send(404, b'{"detail": "Not found."}', [["Content-Type", "application/json"]])

        if answer.get("delay_ms"):
            time.sleep(answer["delay_ms"] / 1000.0)

        if answer.get("require_bearer") and not (self.headers.get("Authorization") or "").startswith("Bearer "):
            return self._send(401, b'{"detail": "Authentication credentials were not provided."}',
                              [["Content-Type", "application/json"]])

        if "raw" in answer or "raw_base64" in answer:
            try:
                self.wfile.write(answer["raw"].encode() if "raw" in answer else base64.b64decode(answer["raw_base64"]))
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
            return

        status = int(answer.get("status", 200))
        if answer.get("huge_token"):
            size = int(answer["huge_token"])
            head, tail, block = b'{"token": "', b'", "refresh_token": "r"}', b"A" * 65536
            chunks = [head] + [block[:min(65536, size - at)] for at in range(0, size, 65536)] + [tail]
            return self._send_stream(status, [["Content-Type", "application/json"]], len(head) + size + len(tail), chunks)

        base = "http://%s:%d" % self.server.server_address[:2]
        headers = [[k, substitute(v, answer, base)] for k, v in answer.get("headers", [])]
        if "json" in answer:
            payload = json.dumps(substitute(answer["json"], answer, base)).encode()
            if not any(k.lower() == "content-type" for k, _ in headers):
                headers.append(["Content-Type", "application/json"])
        elif "text" in answer:
            payload = nested(answer["text"], answer).encode()
        elif "base64" in answer:
            payload = base64.b64decode(answer["base64"])
        elif "bytes" in answer:
            pattern = bytes((i * 7 + 3) % 251 for i in range(251 * 256))
            count = int(answer["bytes"])
            payload = (pattern * (count // len(pattern) + 1))[:count]
        else:
            payload = b""

        if answer.get("trickle_ms"):
            chunks = [payload[i:i + 1] for i in range(len(payload))]
            return self._send_stream(status, headers, len(payload), chunks, answer["trickle_ms"] / 1000.0)

        length = False if answer.get("no_length") else answer.get("announce")
        self._send(status, payload, headers, length, answer.get("truncate_after"))

    def do_GET(self):
        self._handle("GET")

    def do_POST(self):
        self._handle("POST")

    def do_PUT(self):
        self._handle("PUT")

    def do_DELETE(self):
        self._handle("DELETE")


def watch_parent(server):
    parent = os.getppid()
    while True:
        time.sleep(0.5)
        if os.getppid() != parent:
            os._exit(0)


def main():
    if "--scenario" in sys.argv:
        with open(sys.argv[sys.argv.index("--scenario") + 1]) as f:
            STATE.routes.update(json.load(f).get("routes", {}))

    host = sys.argv[sys.argv.index("--host") + 1] if "--host" in sys.argv else "127.0.0.1"
    server = ThreadingHTTPServer((host, 0), Handler)
    server.daemon_threads = True
    if "--tls" in sys.argv:
        at = sys.argv.index("--tls")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[at + 1], sys.argv[at + 2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=watch_parent, args=(server,), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
