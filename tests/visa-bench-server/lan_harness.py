"""What the LAN checks written in Python share: rpcbind started when none
answers (root only), visa-bench-server started on loopback and ended by
process id, each wait bounded."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77


def answers(port, host="127.0.0.1", wait=0.5):
    try:
        with socket.create_connection((host, port), timeout=wait):
            return True
    except OSError:
        return False


class Rpcbind:
    """rpcbind for the run: the running one (scripts/lan-netns gives each
    test its own), or one started here."""

    def __init__(self):
        self.process = None

    def __enter__(self):
        if answers(111):
            return self
        if os.geteuid() != 0:
            skip("rpcbind is not running and only root may start it: start it (rpcbind) to run the VXI-11 checks")
        if not os.access("/usr/sbin/rpcbind", os.X_OK):
            skip("rpcbind is not installed (scripts/deps installs it)")
        self.process = subprocess.Popen(["/usr/sbin/rpcbind", "-f"])
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not answers(111):
            time.sleep(0.05)
        if not answers(111):
            skip("rpcbind was started but does not answer on port 111")
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=3)


class Server:
    """visa-bench-server on a bench, its log in a file; ended by pid."""

    def __init__(self, binary, bench, socket_port=0, env=None):
        self.log = tempfile.NamedTemporaryFile(prefix="visa-bench-server-", suffix=".log", delete=False)
        args = [binary, "--bench", bench, "--socket-port", str(socket_port)]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log,
                                        env={**os.environ, **(env or {})})
        deadline = time.monotonic() + 10
        line = b""
        os.set_blocking(self.process.stdout.fileno(), False)
        while time.monotonic() < deadline and b"ready\n" not in line:
            chunk = self.process.stdout.read()
            if chunk:
                line += chunk
            elif self.process.poll() is not None:
                break
            else:
                time.sleep(0.02)
        if b"ready\n" not in line:
            self.stop()
            raise RuntimeError("visa-bench-server did not get ready:\n" + self.log_text())

    def log_text(self):
        with open(self.log.name, errors="replace") as f:
            return f.read()

    def socket_port(self, resource):
        text = self.log_text()
        key = " " + resource + "="
        at = text.find(key)
        return int(text[at + len(key):].split()[0].rstrip(";")) if at >= 0 else 0

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        return self.process.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        os.unlink(self.log.name)


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def need(program):
    if not shutil.which(program) and not os.access(program, os.X_OK):
        skip(program + " is not installed (scripts/deps installs it)")
