// The greeting each side sends first: the magic word and the protocol
// version, always as [0, "ZALPOGRAD", version] whatever the version, so that
// a program of any version can tell a mismatch from a stranger.
#pragma once

#include <QByteArray>

#include <cstdint>

enum class GreetingVerdict : std::uint8_t {
    Welcome,         // our protocol, our version
    VersionMismatch, // our protocol, another version
    Busy,            // the host has an opponent already
    Stranger,        // anything else: not a Залпоград program
};

struct Greeting {
    GreetingVerdict verdict = GreetingVerdict::Stranger;
    std::uint64_t version = 0; // the peer's, when it greeted
};

QByteArray GreetingPayload();
QByteArray BusyPayload();
Greeting ReadGreeting(const QByteArray& payload);
