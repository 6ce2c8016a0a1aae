#include "handshake.h"

#include "wire.h"

QByteArray GreetingPayload()
{
    return EncodeMessage(HelloMessage{ProtocolVersion});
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
        return {GreetingVerdict::Busy, 0};
    const auto* hello = std::get_if<HelloMessage>(&*message);
    if (!hello)
        return {};
    return {hello->version == ProtocolVersion ? GreetingVerdict::Welcome : GreetingVerdict::VersionMismatch,
            hello->version};
}
