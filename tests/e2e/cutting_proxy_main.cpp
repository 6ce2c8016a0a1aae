// cutting_proxy PORT TARGET: the tests' proxy as a program of its own, for the
// scripts that put it between two real programs. Listens on 127.0.0.1:PORT for
// 127.0.0.1:TARGET, says "ready" on its output once it does, and takes a
// command a line on its input: "hold", "release", "cut" and "quit".
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "cutting_proxy.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cutting_proxy PORT TARGET\n");
        return 2;
    }
    CuttingProxy proxy;
    if (!proxy.Listen(quint16(std::stoi(argv[2])), quint16(std::stoi(argv[1])))) {
        std::fprintf(stderr, "cutting_proxy: cannot listen on 127.0.0.1:%s\n", argv[1]);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Read as it comes, unbuffered by any stream: several commands may come at once.
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(bytes, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "quit") {
                app.quit();
                return;
            }
            if (line == "hold")
                proxy.Hold();
            else if (line == "release")
                proxy.Release();
            else if (line == "cut")
                proxy.Cut();
            std::printf("%s done\n", line.constData());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
