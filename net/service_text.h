// The texts of discovery: the name a hosted game is announced under, made of
// the user's and the machine's names within DNS-SD's limit, and the names and
// TXT values that other machines announce, made safe to show.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// DNS-SD's limit for a service name, one DNS label: bytes of UTF-8.
inline constexpr int MostServiceNameBytes = 63;

// The longest start of `text` whose UTF-8 form has at most `bytes` bytes, cut
// between characters.
QString CutToUtf8Bytes(const QString& text, int bytes);

// "alice на laptop", within 63 bytes: the user's name is cut first, so that
// players can tell two machines apart; control characters are left out.
QString AnnouncedGameName(const QString& user, const QString& machine);

// The user as the system knows them: the full name from the password
// database where it has one, else the login name.
QString UserNameForGames();

// A name or text as another machine announced it, fit to show: invalid UTF-8
// replaced, control and format characters (bidirectional overrides,
// zero-width ones), private-use, unassigned and lone surrogate characters left
// out, more than two combining marks on one letter left out, every run of
// white space one space, cut to `mostChars` with an ellipsis.
QString CleanNetworkText(const QByteArray& raw, int mostChars);

// The protocol version a TXT record names (protocol=N, the key in any case);
// 0 where it names none that reads as one.
quint64 ProtocolInTxt(const QList<QByteArray>& entries);
