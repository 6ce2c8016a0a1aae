# The tests' plain TCP ends: "listen IP PORT SECONDS" answers every line with
# "echo LINE" until the deadline; "call IP PORT SECONDS" connects, sends a
# line and prints the answer, or REFUSED, or NO ANSWER.
import socket
import sys
import time

role, ip, port, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
if role == "listen":
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((ip, port))
    s.listen(8)
    print("listening", flush=True)
    end = time.time() + seconds
    while time.time() < end:
        s.settimeout(max(0.1, end - time.time()))
        try:
            c, _ = s.accept()
        except socket.timeout:
            break
        c.settimeout(5)
        line = c.makefile().readline().strip()
        c.sendall(("echo " + line + "\n").encode())
        c.close()
else:
    try:
        c = socket.create_connection((ip, port), timeout=seconds)
        c.settimeout(seconds)
        c.sendall(b"hello\n")
        print(c.makefile().readline().strip() or "NO ANSWER")
    except ConnectionRefusedError:
        print("REFUSED")
    except OSError:
        print("NO ANSWER")
