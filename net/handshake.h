// The greeting each side sends first: the magic word and the protocol
// version, always as [0, "ZALPOGRAD", version, …] whatever the version, so
// that a program of any version can tell a mismatch from a stranger; in this
// version, with the resume token and the count of messages taken where the
// greeting needs them.
#pragma once

#include <QByteArray>

#include <cstdint>

#include "wire.h"

enum class GreetingVerdict : std::uint8_t {
    Welcome,         // our protocol, our version
    VersionMismatch, // our protocol, another version
    Busy,            // the host has an opponent already
    Stranger,        // anything else: not a Залпоград program
};

struct Greeting {
    GreetingVerdict verdict = GreetingVerdict::Stranger;
    std::uint64_t version = 0; // the peer's, when it greeted
    HelloMessage hello;        // all of it, when it is of our version
};

// Why a connection never became a match.
enum class HandshakeFailure : std::uint8_t {
    ConnectFailed,   // no connection: the name unknown, the port closed, no route
    NoAnswer,        // no greeting within the handshake time
    Closed,          // the connection ended before a greeting
    Stranger,        // the peer spoke something else
    VersionMismatch, // the peer speaks another version of the protocol
    Busy,            // the host has an opponent already
};

QByteArray GreetingPayload(const HelloMessage& hello = {});
// 16 bytes from the system's secure generator.
ResumeToken FreshToken();
// Whether a caller's token is the match's, in a time that does not depend on
// where they differ: a caller must not learn the token byte by byte.
bool SameToken(const ResumeToken& a, const ResumeToken& b);
QByteArray BusyPayload();
Greeting ReadGreeting(const QByteArray& payload);
