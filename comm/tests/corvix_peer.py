#!/usr/bin/env python3
"""Runs corvix_peerhost under Wine against a native peer on 127.0.0.1.

    corvix_peer.py WINERUN PEERHOST_EXE CASE

CASE is udp, serve-bad-clients, rlogin-ok, rlogin-silent or rlogin-garbage.

The peer runs on a thread of this process and stops by itself; the driver
checks what both sides saw and answers 0 when both are content.
"""
import socket
import subprocess
import sys
import struct
import threading
import time

RLOGIN_PORT = 513
STARTUP = b"\0qzr\0qzr\0vt100"
GARBAGE = bytes(((i * 37 + 11) & 0xFF) for i in range(200))
PEER_TIMEOUT = 30.0
HOST_TIMEOUT = 90.0
CONNECT_CLOSE_ROUNDS = 30
# Wine 8 hands a reset to the reader as an end of stream; a socket layer
# that reports it as such gives the reset text.
RESET_RESULTS = {
    "handler answered 0x1007": "report 0: Connection Reset By Peer.",
    "handler answered 0x1006": "report 0: Session closed by remote host.",
}


def read_exact(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            break
        data += chunk
    return data


def udp_peer(sock, problems):
    sock.settimeout(PEER_TIMEOUT)
    data, host = sock.recvfrom(2048)
    if data != b"hello from corvix":
        problems.append("peer got %r" % data)
    sock.sendto(b"reply:" + data, host)
    second = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    second.bind(("127.0.0.1", 0))
    second.settimeout(PEER_TIMEOUT)
    second.sendto(b"peer first", host)
    ack, _ = second.recvfrom(2048)
    if ack != b"ack":
        problems.append("second socket got %r" % ack)
    second.close()


def rlogin_peer(listener, mode, problems):
    listener.settimeout(PEER_TIMEOUT)
    conn, _ = listener.accept()
    conn.settimeout(10.0)
    with conn:
        startup = read_exact(conn, len(STARTUP))
        if startup != STARTUP:
            problems.append("start-up record %r" % startup)
        if mode == "ok":
            conn.sendall(b"\0")
        elif mode == "garbage":
            conn.sendall(GARBAGE)
        terminator = read_exact(conn, 1)
        if terminator != b"\0":
            problems.append("terminator %r" % terminator)


def connect_when_ready(port):
    deadline = time.monotonic() + PEER_TIMEOUT
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5.0)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def reset(conn):
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


def bad_clients(port, problems):
    """Resets a connection during the handler's receive, then connects and
    closes many times, then asks the server to stop."""
    conn = connect_when_ready(port)
    if conn.recv(1) != b"r":
        problems.append("the handler did not start")
    time.sleep(0.3)
    reset(conn)
    for round_number in range(CONNECT_CLOSE_ROUNDS):
        conn = connect_when_ready(port)
        if round_number % 2:
            reset(conn)
        else:
            conn.close()
    time.sleep(0.5)
    conn = connect_when_ready(port)
    conn.recv(1)
    conn.sendall(b"stop" + b"s" * 96)
    if conn.recv(1) != b"":
        problems.append("the stopping connection was not closed")
    conn.close()


def check_bad_clients(output):
    """The reset ends the first handler's receive with a report; the server
    goes on to the stopping connection."""
    lines = output.splitlines()
    handlers = [line for line in lines if line.startswith("handler answered")]
    found = []
    if not handlers or handlers[0] not in RESET_RESULTS:
        found.append("first handler: %r" % (handlers[:1],))
    elif RESET_RESULTS[handlers[0]] not in lines[:lines.index(handlers[0])]:
        # Handlers run concurrently: their lines may interleave.
        found.append("no %r before the first handler's result" % RESET_RESULTS[handlers[0]])
    if "handler answered 0x0" not in handlers:
        found.append("the stopping connection was not served")
    return found


def run_peer(target, args, problems):
    def body():
        try:
            target(*args, problems)
        except Exception as error:  # reported, never raised past the thread
            problems.append("peer: %s" % error)

    thread = threading.Thread(target=body, daemon=True)
    thread.start()
    return thread


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    winerun, host_exe, case = sys.argv[1:]
    problems = []
    if case == "udp":
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        host_args = ["udp", str(sock.getsockname()[1])]
        thread = run_peer(udp_peer, (sock,), problems)
    elif case.startswith("rlogin-"):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            sock.bind(("127.0.0.1", RLOGIN_PORT))
        except OSError as error:
            print("cannot bind the rlogin peer to 127.0.0.1:%d (a privileged port: run as root): %s"
                  % (RLOGIN_PORT, error))
            return 1
        sock.listen(1)
        mode = case[len("rlogin-"):]
        host_args = ["rlogin", mode]
        thread = run_peer(rlogin_peer, (sock, mode), problems)
    elif case == "serve-bad-clients":
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind(("127.0.0.1", 0))
        port = sock.getsockname()[1]
        sock.close()
        host_args = ["serve", str(port)]
        thread = run_peer(bad_clients, (port,), problems)
    else:
        print("unknown case %s" % case)
        return 2

    try:
        host = subprocess.run([winerun, host_exe] + host_args, capture_output=True, text=True,
                              timeout=HOST_TIMEOUT)
        output, code = host.stdout + host.stderr, host.returncode
    except subprocess.TimeoutExpired as timeout:
        output, code = str(timeout.stdout or ""), "timeout"
    thread.join(PEER_TIMEOUT)
    sock.close()
    print(output)
    if thread.is_alive():
        problems.append("peer did not finish")
    for problem in problems:
        print("peer: " + problem)
    if case == "serve-bad-clients":
        problems.extend(check_bad_clients(output))
    if code != 0:
        print("host program answered %s" % code)
    return 0 if code == 0 and not problems else 1


if __name__ == "__main__":
    sys.exit(main())
