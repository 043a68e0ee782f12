#pragma once

#include "account/HttpRequest.h"
#include "account/ServerAddress.h"
#include "support/TestFolders.h"

#include <juce_core/juce_core.h>

namespace brisolan::test
{
// The fake account, version and download server (tests/fakes/fake_server.py), run on 127.0.0.1 for
// the lifetime of the object; the client's base address points at it meanwhile.
class FakeAccountServer
{
public:
    // With a certificate and key file the server speaks https (see fake_server.py).
    explicit FakeAccountServer (const juce::File& tlsCertificate = {}, const juce::File& tlsKey = {})
        : FakeAccountServer ("127.0.0.1", true, tlsCertificate, tlsKey)
    {
    }

    // A server the client is not pointed at, listening on the given loopback address: what reaches it
    // left the account server.
    static std::unique_ptr<FakeAccountServer> bystander (const juce::String& host)
    {
        return std::unique_ptr<FakeAccountServer> (new FakeAccountServer (host, false, {}, {}));
    }

    ~FakeAccountServer()
    {
        process.kill();
        process.waitForProcessToFinish (2000);
    }

    bool isRunning() const { return port > 0; }
    int getPort() const { return port; }
    juce::String baseUrl() const { return scheme + "://" + host + ":" + juce::String (port) + "/"; }

    // Replaces the answers of the named routes; `routes` is the JSON text of {"METHOD /path": answer, ...}.
    void script (const juce::String& routes) const
    {
        control ("POST", "__scenario", "{\"routes\": " + routes + "}");
    }

    void reset() const { control ("POST", "__reset", "{}"); }

    // Every request the server has seen since the start or the last reset.
    juce::Array<juce::var> requests() const
    {
        const auto parsed = juce::JSON::parse (control ("GET", "__requests", {}));
        return parsed.isArray() ? *parsed.getArray() : juce::Array<juce::var>();
    }

    // The recorded requests whose path begins with the text.
    juce::Array<juce::var> requestsTo (const juce::String& pathStart) const
    {
        juce::Array<juce::var> matching;
        for (const auto& r : requests())
            if (r["path"].toString().startsWith (pathStart))
                matching.add (r);
        return matching;
    }

    // The names of a recorded request's headers, in the order they arrived.
    static juce::StringArray headerNames (const juce::var& request)
    {
        juce::StringArray names;
        if (auto* headers = request["headers"].getArray())
            for (const auto& h : *headers)
                names.add (h[0].toString());
        return names;
    }

    // The recorded request's JSON body.
    static juce::var requestBody (const juce::var& request)
    {
        return juce::JSON::parse (request["body"].toString());
    }

    static juce::String headerValue (const juce::var& request, const juce::String& name)
    {
        if (auto* headers = request["headers"].getArray())
            for (const auto& h : *headers)
                if (h[0].toString().equalsIgnoreCase (name))
                    return h[1].toString();
        return {};
    }

private:
    FakeAccountServer (const juce::String& listenHost, bool pointClientAtIt, const juce::File& tlsCertificate, const juce::File& tlsKey)
        : scheme (tlsCertificate == juce::File() ? "http" : "https"), host (listenHost), isBase (pointClientAtIt)
    {
        const auto script = juce::File (brisolan::test::sourceDirectory()).getChildFile ("tests/fakes/fake_server.py");
        // The system's interpreter, which the set-up installs: a version manager's shim found first on the
        // PATH can take seconds to start on a busy machine, and every test with a server starts one.
        const juce::File systemPython ("/usr/bin/python3");
        juce::StringArray arguments { systemPython.existsAsFile() ? systemPython.getFullPathName() : "python3",
                                      script.getFullPathName(), "--host", host };
        if (scheme == "https")
            arguments.addArray (juce::StringArray { "--tls", tlsCertificate.getFullPathName(), tlsKey.getFullPathName() });
        if (! process.start (arguments, juce::ChildProcess::wantStdOut))
            return;

        juce::String line;
        char c = 0;
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line << c;

        port = line.trim().getIntValue();
        if (port > 0 && isBase)
            ServerAddress::setBaseUrlOverride (baseUrl());
    }

    juce::String control (const juce::String& method, const juce::String& path, const juce::String& body) const
    {
        // Straight through the framework: the client's own address rules and limits are not under test here.
        const auto post = method == "POST";
        juce::URL url (baseUrl() + path);
        juce::WebInputStream stream (post ? url.withPOSTData (body) : url, post);
        stream.withExtraHeaders ("Content-Type: application/json\r\n").withConnectionTimeout (20000);
        return stream.connect (nullptr) ? stream.readEntireStreamAsString() : juce::String();
    }

    juce::String scheme, host;
    bool isBase = true;
    juce::ChildProcess process;
    int port = 0;
};
} // namespace brisolan::test
