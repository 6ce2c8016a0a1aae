#include "game_announcer.h"

#include <QHostInfo>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include "avahi_poll.h"
#include "discovery_thread.h"
#include "service_text.h"
#include "wire.h"

namespace {

// How long after the client could not be made (no system bus) it is tried again.
constexpr int RetryMs = 5000;

// The Avahi side of an announcement, in the discovery thread: the client and
// its entry group, made again as the daemon comes and goes.
class AnnouncerWorker final : public QObject {
    Q_OBJECT
public:
    AnnouncerWorker(quint16 port, const QString& name) : port_(port), name_(name.toUtf8())
    {
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &AnnouncerWorker::MakeClient);
    }

    ~AnnouncerWorker() override { FreeClient(); }

public slots:
    void Start() { MakeClient(); }

signals:
    void StateChanged(DiscoveryState state);
    void Announced(const QString& name);

private:
    void MakeClient()
    {
        int error = 0;
        // The daemon may come later: the client waits for it (CONNECTING).
        client_ = avahi_client_new(poll_.Api(), AVAHI_CLIENT_NO_FAIL, &AnnouncerWorker::ClientChanged, this, &error);
        if (!client_) {
            emit StateChanged(DiscoveryState::Unavailable);
            retry_.start(RetryMs);
        }
    }

    void FreeClient()
    {
        // Frees the entry group with it, which withdraws the game.
        if (client_)
            avahi_client_free(client_);
        client_ = nullptr;
        group_ = nullptr;
    }

    static void ClientChanged(AvahiClient* client, AvahiClientState state, void* self)
    {
        static_cast<AnnouncerWorker*>(self)->ClientState(client, state);
    }

    void ClientState(AvahiClient* client, AvahiClientState state)
    {
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            emit StateChanged(DiscoveryState::Working);
            Register(client);
            break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The host's own name is being settled: ours comes again once it runs.
            if (group_)
                avahi_entry_group_reset(group_);
            break;
        case AVAHI_CLIENT_CONNECTING:
            emit StateChanged(DiscoveryState::Unavailable);
            break;
        case AVAHI_CLIENT_FAILURE:
            // The daemon went away: a new client waits for it to come back.
            // Not from within the old client's own callback.
            emit StateChanged(DiscoveryState::Unavailable);
            QTimer::singleShot(0, this, [this] {
                FreeClient();
                MakeClient();
            });
            break;
        }
    }

    void Register(AvahiClient* client)
    {
        if (!group_)
            group_ = avahi_entry_group_new(client, &AnnouncerWorker::GroupChanged, this);
        if (!group_ || !avahi_entry_group_is_empty(group_))
            return;
        const QByteArray txtVersion = QByteArray(TxtVersionKey) + '=' + QByteArray::number(TxtVersion);
        const QByteArray protocol = QByteArray(TxtProtocolKey) + '=' + QByteArray::number(ProtocolVersion);
        for (int tries = 0; tries < 100; ++tries) {
            const int result = avahi_entry_group_add_service(
                group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), name_.constData(), GameServiceType,
                nullptr, nullptr, port_, txtVersion.constData(), protocol.constData(), nullptr);
            if (result == AVAHI_ERR_COLLISION) {
                NextName();
                continue;
            }
            if (result == AVAHI_OK)
                avahi_entry_group_commit(group_);
            return;
        }
    }

    static void GroupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self)
    {
        static_cast<AnnouncerWorker*>(self)->GroupState(group, state);
    }

    void GroupState(AvahiEntryGroup* group, AvahiEntryGroupState state)
    {
        if (group != group_ && group_)
            return;
        switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            emit Announced(QString::fromUtf8(name_));
            break;
        case AVAHI_ENTRY_GROUP_COLLISION:
            // Another service on the network has the name: "name #2", and so on.
            NextName();
            avahi_entry_group_reset(group);
            if (AvahiClient* client = avahi_entry_group_get_client(group))
                Register(client);
            break;
        default:
            break;
        }
    }

    void NextName()
    {
        char* next = avahi_alternative_service_name(name_.constData());
        name_ = next;
        avahi_free(next);
    }

    AvahiQtPoll poll_;
    quint16 port_;
    QByteArray name_;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    QTimer retry_{this}; // children, so that they move to the thread with it
};

} // namespace

GameAnnouncer::GameAnnouncer(quint16 port, const QString& name, QObject* parent) : QObject(parent)
{
    auto* worker = new AnnouncerWorker(port, CutToUtf8Bytes(name, MostServiceNameBytes));
    connect(worker, &AnnouncerWorker::StateChanged, this, [this](DiscoveryState state) {
        state_ = state;
        if (state != DiscoveryState::Working)
            name_.clear();
        emit StateChanged(state);
    });
    connect(worker, &AnnouncerWorker::Announced, this, [this](const QString& name) {
        name_ = name;
        emit Announced(name);
    });
    thread_ = std::make_unique<DiscoveryThread>(worker, "Start");
}

GameAnnouncer::~GameAnnouncer() = default;

QString GameAnnouncer::DefaultName()
{
    return AnnouncedGameName(UserNameForGames(), QHostInfo::localHostName());
}

#include "game_announcer.moc"
