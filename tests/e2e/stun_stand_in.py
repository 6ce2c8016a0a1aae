# A STUN responder for the tests' router: miniupnpd forwards ports only once
# STUN tells it that its outer address, link-local in the tests, is a 1:1 NAT's.
# It answers every Binding Request from the address and port that the
# request's CHANGE-REQUEST asks for, on two addresses and two ports.
# stun_stand_in.py PRIMARY_IP ALTERNATE_IP SECONDS
import select
import socket
import struct
import sys
import time

addresses = (sys.argv[1], sys.argv[2])
ports = (3478, 3479)
end = time.time() + float(sys.argv[3])
sockets = {}
for ip in addresses:
    for port in ports:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((ip, port))
        sockets[(ip, port)] = s


def attribute(kind, ip, port, xor=False):
    packed = socket.inet_aton(ip)
    if xor:
        port ^= 0x2112
        packed = bytes(a ^ b for a, b in zip(packed, b"\x21\x12\xa4\x42"))
    return struct.pack("!HHBBH", kind, 8, 0, 1, port) + packed


print("stun ready", flush=True)
while time.time() < end:
    for s in select.select(list(sockets.values()), [], [], 0.5)[0]:
        data, (client_ip, client_port) = s.recvfrom(2048)
        if len(data) < 20 or data[:2] != b"\x00\x01":
            continue
        flags, i = 0, 20
        while i + 4 <= len(data):
            kind, length = struct.unpack("!HH", data[i:i + 4])
            if kind == 3 and length == 4 and i + 8 <= len(data):
                flags = struct.unpack("!I", data[i + 4:i + 8])[0]
            i += 4 + ((length + 3) & ~3)
        own_ip, own_port = s.getsockname()
        other_ip = addresses[own_ip == addresses[0]]
        other_port = ports[own_port == ports[0]]
        reply_ip = other_ip if flags & 4 else own_ip
        reply_port = other_port if flags & 2 else own_port
        body = (attribute(1, client_ip, client_port) + attribute(0x20, client_ip, client_port, True)
                + attribute(0x802b, reply_ip, reply_port) + attribute(0x802c, other_ip, other_port))
        sockets[(reply_ip, reply_port)].sendto(
            b"\x01\x01" + struct.pack("!H", len(body)) + data[4:20] + body, (client_ip, client_port))
