// A desktop session's manager for the tests, as much of XSMP as a logout needs: it takes one
// program, asks it to save as a logout does, and tells it to die. Prints
// "SESSION_MANAGER=<address>" first, then what happens ("registered", "saved 1", "closed"),
// one line each; reads "logout" (save for a shutdown, then die once saved) and "save" (a save
// alone) from standard input.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn client = nullptr;
IceConn clientIce = nullptr;
bool initialSave = false; // the save the protocol asks of a program just registered
bool dieWhenSaved = false;

void say(const char* what, int value = -1) {
    if (value < 0)
        std::printf("%s\n", what);
    else
        std::printf("%s %d\n", what, value);
    std::fflush(stdout);
}

// A program that ends closes its connection: that is no reason to end here (libICE's own
// handler would exit).
void connectionLost(IceConn) {}

Bool anyHost(char*) {
    return True; // a private test display: no cookies to check
}

Status registerClient(SmsConn conn, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(previousId);
    say("registered");
    initialSave = true;
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void interactRequest(SmsConn conn, SmPointer, int) {
    SmsInteract(conn);
}
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void saveYourselfPhase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}
void saveYourselfDone(SmsConn conn, SmPointer, Bool success) {
    if (initialSave) {
        initialSave = false;
        say("ready");
        return;
    }
    say("saved", success ? 1 : 0);
    if (dieWhenSaved) {
        dieWhenSaved = false;
        SmsDie(conn);
    }
}
void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    client = nullptr;
}
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}
void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}
void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

Status newClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    client = conn;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

[[noreturn]] void fail(const char* what, const char* why) {
    std::fprintf(stderr, "session_manager: %s: %s\n", what, why);
    std::exit(1);
}

// Runs the connection's messages; false when it is gone.
bool process(IceConn ice) {
    if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesIOError)
        return true;
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    return false;
}

void command(const std::string& line) {
    if (!client)
        return say("no-client");
    if (line == "logout" || line == "save") {
        dieWhenSaved = line == "logout";
        SmsSaveYourself(client, SmSaveBoth, line == "logout", SmInteractStyleAny, False);
    }
    if (clientIce)
        IceFlush(clientIce);
}

} // namespace

int main() {
    char error[256] = {};
    IceSetIOErrorHandler(connectionLost);
    if (!SmsInitialize("ravikpro-test", "1.0", newClient, nullptr, anyHost, sizeof error, error))
        fail("SmsInitialize", error);
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        fail("IceListenForConnections", error);
    std::string address;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        // Only this machine's sockets: nothing listens on the network.
        if (std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0)
            address += (address.empty() ? "" : ",") + std::string(id);
        std::free(id);
    }
    if (address.empty())
        fail("listening", "no local socket");
    std::printf("SESSION_MANAGER=%s\n", address.c_str());
    std::fflush(stdout);

    std::string input;
    for (;;) {
        std::vector<pollfd> fds{{0, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        if (clientIce)
            fds.push_back({IceConnectionNumber(clientIce), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            fail("poll", std::strerror(errno));
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0)
                return 0; // the test is over
            input.append(buffer, size_t(n));
            for (size_t end; (end = input.find('\n')) != std::string::npos;) {
                command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[size_t(i) + 1].revents)
                continue;
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(listeners[i], &status);
            if (!ice)
                continue;
            // The connection's set-up runs to its end before anything else.
            bool open = true;
            while (open && IceConnectionStatus(ice) == IceConnectPending) {
                pollfd one{IceConnectionNumber(ice), POLLIN, 0};
                poll(&one, 1, 5000);
                open = process(ice);
            }
            if (open && IceConnectionStatus(ice) == IceConnectAccepted)
                clientIce = ice;
        }
        if (clientIce && fds.back().fd == IceConnectionNumber(clientIce) && fds.back().revents &&
            !process(clientIce)) {
            clientIce = nullptr;
            client = nullptr;
            say("closed");
        }
    }
}
