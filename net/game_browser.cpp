#include "game_browser.h"

#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>

#include <arpa/inet.h>
#include <net/if.h>

#include <algorithm>
#include <map>

#include "avahi_poll.h"
#include "discovery_thread.h"
#include "service_text.h"

namespace {

// How long after the client could not be made (no system bus) it is tried again.
constexpr int RetryMs = 5000;
// Resolutions under way at once: each is a call to the daemon and a question
// on the network, and a flood of announcements must not become a flood of those.
constexpr int MostResolving = 8;
// Changes that come together reach the window as one.
constexpr int GatherMs = 40;

QHostAddress AddressOf(const AvahiAddress& address, AvahiIfIndex interface)
{
    if (address.proto == AVAHI_PROTO_INET)
        return QHostAddress(ntohl(address.data.ipv4.address));
    QHostAddress result(address.data.ipv6.address);
    // A link-local address means something only with the interface it was found on.
    char name[IF_NAMESIZE] = {};
    if (result.isLinkLocal() && interface >= 0 && if_indextoname(unsigned(interface), name))
        result.setScopeId(QString::fromLatin1(name));
    return result;
}

// Routable addresses first, then IPv6 link-local: found over multicast, the
// host is on this link, and fe80:: is on every link that has IPv6;
// 169.254.0.0/16 is what a machine gives itself when nothing else answers.
int Preference(const QHostAddress& address)
{
    if (!address.isLinkLocal())
        return 0;
    return address.protocol() == QAbstractSocket::IPv6Protocol ? 1 : 2;
}

class BrowserWorker final : public QObject {
    Q_OBJECT
public:
    BrowserWorker()
    {
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &BrowserWorker::MakeClient);
        gather_.setSingleShot(true);
        connect(&gather_, &QTimer::timeout, this, &BrowserWorker::Report);
    }

    ~BrowserWorker() override { FreeClient(); }

public slots:
    void Start() { MakeClient(); }

signals:
    void StateChanged(DiscoveryState state);
    void GamesFound(const QList<FoundGame>& games);

private:
    // One announcement as the browser reports it: a name on one interface,
    // over one protocol. A game announced on two has two.
    struct Announcement {
        BrowserWorker* worker = nullptr;
        AvahiIfIndex interface = AVAHI_IF_UNSPEC;
        AvahiProtocol protocol = AVAHI_PROTO_UNSPEC;
        QByteArray name;
        QByteArray domain;
        quint64 order = 0;
        AvahiServiceResolver* resolver = nullptr;
        bool tried = false;
        bool resolved = false;
        QHostAddress address;
        quint16 port = 0;
        quint64 protocolVersion = 0;
    };

    void MakeClient()
    {
        int error = 0;
        // The daemon may come later: the client waits for it (CONNECTING).
        client_ = avahi_client_new(poll_.Api(), AVAHI_CLIENT_NO_FAIL, &BrowserWorker::ClientChanged, this, &error);
        if (!client_) {
            emit StateChanged(DiscoveryState::Unavailable);
            retry_.start(RetryMs);
        }
    }

    void FreeClient()
    {
        // Frees the browser and the resolvers with it.
        if (client_)
            avahi_client_free(client_);
        client_ = nullptr;
        browser_ = nullptr;
        resolving_ = 0;
        announcements_.clear();
    }

    // The browser and the client may both say they failed: once is enough.
    void StartAgain()
    {
        if (restarting_)
            return;
        restarting_ = true;
        emit StateChanged(DiscoveryState::Unavailable);
        // Not from within the old client's own callback.
        QTimer::singleShot(0, this, [this] {
            restarting_ = false;
            FreeClient();
            Report();
            MakeClient();
        });
    }

    static void ClientChanged(AvahiClient* client, AvahiClientState state, void* self)
    {
        static_cast<BrowserWorker*>(self)->ClientState(client, state);
    }

    void ClientState(AvahiClient* client, AvahiClientState state)
    {
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            if (!browser_)
                browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, GameServiceType,
                                                     nullptr, AvahiLookupFlags(0), &BrowserWorker::Browsed, this);
            emit StateChanged(browser_ ? DiscoveryState::Working : DiscoveryState::Unavailable);
            break;
        case AVAHI_CLIENT_CONNECTING:
            emit StateChanged(DiscoveryState::Unavailable);
            break;
        case AVAHI_CLIENT_FAILURE:
            StartAgain();
            break;
        default:
            break;
        }
    }

    static void Browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                        const char* name, const char*, const char* domain, AvahiLookupResultFlags, void* self)
    {
        auto* worker = static_cast<BrowserWorker*>(self);
        switch (event) {
        case AVAHI_BROWSER_NEW:
            worker->Add(interface, protocol, name, domain);
            break;
        case AVAHI_BROWSER_REMOVE:
            worker->Remove(interface, protocol, name, domain);
            break;
        case AVAHI_BROWSER_FAILURE:
            worker->StartAgain();
            break;
        default:
            break;
        }
    }

    static QByteArray KeyOf(AvahiIfIndex interface, AvahiProtocol protocol, const char* name, const char* domain)
    {
        return QByteArray::number(interface) + '/' + QByteArray::number(protocol) + '/' + QByteArray(domain) + '/' +
               QByteArray(name);
    }

    void Add(AvahiIfIndex interface, AvahiProtocol protocol, const char* name, const char* domain)
    {
        if (!name || !domain || announcements_.size() >= std::size_t(GameBrowser::MostAnnouncements))
            return;
        auto& slot = announcements_[KeyOf(interface, protocol, name, domain)];
        if (slot)
            return;
        slot = std::make_unique<Announcement>();
        slot->worker = this;
        slot->interface = interface;
        slot->protocol = protocol;
        slot->name = name;
        slot->domain = domain;
        slot->order = ++found_;
        ResolveMore();
    }

    void Remove(AvahiIfIndex interface, AvahiProtocol protocol, const char* name, const char* domain)
    {
        if (!name || !domain)
            return;
        const auto it = announcements_.find(KeyOf(interface, protocol, name, domain));
        if (it == announcements_.end())
            return;
        const bool shown = it->second->resolved;
        if (it->second->resolver) {
            avahi_service_resolver_free(it->second->resolver);
            --resolving_;
        }
        announcements_.erase(it);
        if (shown)
            gather_.start(GatherMs);
        ResolveMore();
    }

    // The oldest announcements not yet tried, while there is room for them in
    // the list and in the resolutions under way.
    void ResolveMore()
    {
        if (!browser_)
            return;
        int resolved = 0;
        for (const auto& [key, announcement] : announcements_)
            resolved += announcement->resolved ? 1 : 0;
        while (resolving_ < MostResolving && resolved + resolving_ < 2 * GameBrowser::MostGames) {
            Announcement* next = nullptr;
            for (const auto& [key, announcement] : announcements_)
                if (!announcement->tried && (!next || announcement->order < next->order))
                    next = announcement.get();
            if (!next)
                return;
            next->tried = true;
            next->resolver = avahi_service_resolver_new(
                avahi_service_browser_get_client(browser_), next->interface, next->protocol, next->name.constData(),
                GameServiceType, next->domain.constData(), AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0),
                &BrowserWorker::Resolved, next);
            if (next->resolver)
                ++resolving_;
        }
    }

    static void Resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol, AvahiResolverEvent event,
                         const char*, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
                         AvahiStringList* txt, AvahiLookupResultFlags, void* data)
    {
        auto* announcement = static_cast<Announcement*>(data);
        BrowserWorker* worker = announcement->worker;
        if (event == AVAHI_RESOLVER_FOUND && address && port != 0) {
            announcement->resolved = true;
            announcement->address = AddressOf(*address, interface);
            announcement->port = port;
            QList<QByteArray> entries;
            for (AvahiStringList* entry = txt; entry && entries.size() < 32; entry = entry->next)
                entries << QByteArray(reinterpret_cast<const char*>(entry->text), int(std::min<size_t>(entry->size, 256)));
            announcement->protocolVersion = ProtocolInTxt(entries);
            worker->gather_.start(GatherMs);
        }
        // Once is enough: a game that goes is told by the browser.
        avahi_service_resolver_free(resolver);
        announcement->resolver = nullptr;
        --worker->resolving_;
        worker->ResolveMore();
    }

    // The games, one for each name in each domain, the addresses of its
    // announcements together.
    void Report()
    {
        std::vector<const Announcement*> shown;
        for (const auto& [key, announcement] : announcements_)
            if (announcement->resolved)
                shown.push_back(announcement.get());
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->order < b->order; });
        QList<FoundGame> games;
        for (const Announcement* announcement : shown) {
            const QByteArray key = announcement->domain + '\n' + announcement->name;
            auto game = std::find_if(games.begin(), games.end(), [&](const FoundGame& g) { return g.key == key; });
            if (game == games.end()) {
                if (games.size() >= GameBrowser::MostGames)
                    continue;
                FoundGame found;
                found.key = key;
                found.name = CleanNetworkText(announcement->name, GameBrowser::MostNameChars);
                found.port = announcement->port;
                found.protocol = announcement->protocolVersion;
                games << found;
                game = games.end() - 1;
            }
            if (!game->addresses.contains(announcement->address))
                game->addresses << announcement->address;
        }
        for (FoundGame& game : games)
            std::stable_sort(game.addresses.begin(), game.addresses.end(),
                             [](const QHostAddress& a, const QHostAddress& b) { return Preference(a) < Preference(b); });
        emit GamesFound(games);
    }

    AvahiQtPoll poll_;
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<QByteArray, std::unique_ptr<Announcement>> announcements_;
    quint64 found_ = 0;
    int resolving_ = 0;
    bool restarting_ = false;
    QTimer retry_{this}; // children, so that they move to the thread with it
    QTimer gather_{this};
};

} // namespace

GameBrowser::GameBrowser(QObject* parent) : QObject(parent)
{
    auto* worker = new BrowserWorker;
    connect(worker, &BrowserWorker::StateChanged, this, [this](DiscoveryState state) {
        if (state == state_)
            return;
        state_ = state;
        emit StateChanged(state);
    });
    connect(worker, &BrowserWorker::GamesFound, this, [this](const QList<FoundGame>& games) {
        games_ = games;
        emit GamesChanged();
    });
    thread_ = std::make_unique<DiscoveryThread>(worker, "Start");
}

GameBrowser::~GameBrowser() = default;

#include "game_browser.moc"
