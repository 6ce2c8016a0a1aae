#include "handshake.h"

#include "secure_random.h"

QByteArray GreetingPayload(const HelloMessage& hello)
{
    return EncodeMessage(hello);
}

ResumeToken FreshToken()
{
    return SecureRandomBytes<TokenSize>();
}

bool SameToken(const ResumeToken& a, const ResumeToken& b)
{
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= unsigned(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray BusyPayload()
{
    return EncodeMessage(BusyMessage{});
}

Greeting ReadGreeting(const QByteArray& payload)
{
    const std::optional<Message> message = DecodeMessage(payload);
    if (!message)
        return {};
    if (std::holds_alternative<BusyMessage>(*message))
        return {GreetingVerdict::Busy, 0, {}};
    const auto* hello = std::get_if<HelloMessage>(&*message);
    if (!hello)
        return {};
    return {hello->version == ProtocolVersion ? GreetingVerdict::Welcome : GreetingVerdict::VersionMismatch,
            hello->version, *hello};
}
