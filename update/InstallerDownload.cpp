/*
 * Fetches a file over HTTP and keeps it only once it has proved whole. run checks the address,
 * then hands HttpRequest a sink whose begin picks a name and opens the partial file and whose
 * write appends to it. After the request, run closes the stream, compares size and digest, and
 * moves the partial file to its final name through keepAs. The file helpers report a taken name
 * through errno, which the retry loops read straight after a failure.
 */
#include "update/InstallerDownload.h"

#include "account/HttpRequest.h"
#include "account/ServerAddress.h"
#include "platform/files/PathConstants.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Strips one pair of quotes, and only when both ends carry the same one: "a.dmg" in quotes becomes
// a.dmg, while a lone opening quote stays.
juce::String unquote (juce::String text)
{
    text = text.trim();
    if (text.length() >= 2 && (text.startsWithChar ('"') || text.startsWithChar ('\'')) && text.getLastCharacter() == text[0])
        return text.substring (1, text.length() - 1);
    return text;
}

// The key must occur in the text, because a missing one would give index -1 and a slice from the
// wrong place; callers test for it first.
juce::String partValue (const juce::String& disposition, const juce::String& key)
{
    const auto at = disposition.indexOfIgnoreCase (key);
    return disposition.substring (at + key.length()).upToFirstOccurrenceOf (";", false, false).trim();
}

// Creates the file only when nothing stands at its path; true when this call created it.
bool createExclusively (const juce::File& file)
{
    // O_EXCL makes the existence test and the creation one step, so two downloads cannot both
    // claim a path. On failure errno is left for createPartFile to read.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    ::close (descriptor);
    return true;
}

// Gives the file its second name and drops the first, never replacing what stands at the target.
bool moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();
    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return true;
    // A file system without the flag (some network mounts, older kernels) refuses it rather than replace.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // link also refuses an existing target. Until the old name is deleted, both names refer to the
    // same bytes.
    if (::link (source, target) == 0)
    {
        from.deleteFile();
        return true;
    }
    // Returning here leaves EEXIST in errno, which tells keepAs to try the next free name.
    if (errno == EEXIST)
        return false;
    // No hard links either (FAT and exFAT drives).
    return InstallerDownload::copyWithoutReplacing (from, to) && from.deleteFile();
}

// The name cut to at most `limit` bytes of UTF-8 at a character's end, its extension kept.
juce::String withinBytes (const juce::String& name, size_t limit)
{
    if (name.getNumBytesAsUTF8() <= limit)
        return name;
    auto extension = name.containsChar ('.') ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
    // With a limit of 227 bytes, an extension over 56 is treated as part of the name and may be
    // cut.
    if (extension.getNumBytesAsUTF8() > limit / 4)
        extension = {};
    juce::String kept;
    // Counting the extension first reserves its room: 300 ASCII characters ending in .dmg keep 223
    // from the front, plus 4, making 227.
    auto used = extension.getNumBytesAsUTF8();
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        used += juce::CharPointer_UTF8::getBytesRequiredFor (*p);
        if (used > limit)
            break;
        kept << juce::String::charToString (*p);
    }
    return kept + extension;
}
} // namespace

juce::File InstallerDownload::downloadsFolder()
{
    return PathConstants::getDownloadsDirectory();
}

juce::File InstallerDownload::createPartFile (const juce::File& folder, const juce::String& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The additions come to 28 bytes: two dots, 12 random digits and the 14 of partSuffix.
        // maxNameBytes subtracts the same 28, so change them together.
        const auto part = folder.getChildFile ("." + name + "." + juce::Uuid().toString().substring (0, 12) + partSuffix);
        if (createExclusively (part))
            return part;
        // Only a taken name is worth another random one; a missing folder or a full disk would
        // fail the same way again.
        if (errno != EEXIST)
            break;
    }
    return {};
}

juce::File InstallerDownload::keepAs (const juce::File& part, const juce::File& folder, const juce::String& name)
{
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        // Another program can take the free name between this look and the move, so the name is
        // looked up afresh on each attempt.
        const auto target = freeTarget (folder, name);
        if (moveWithoutReplacing (part, target))
            return target;
        if (errno != EEXIST)
            break;
    }
    return {};
}

juce::String InstallerDownload::fileNameFromDisposition (const juce::String& disposition)
{
    // The extended form wins when both are present. UTF-8''My%20App.dmg loses everything up to the
    // two apostrophes, then its escapes, and gives My App.dmg.
    if (disposition.containsIgnoreCase ("filename*="))
    {
        auto value = partValue (disposition, "filename*=");
        if (value.contains ("''"))
            value = value.fromFirstOccurrenceOf ("''", false, false);
        return unquote (juce::URL::removeEscapeChars (value));
    }
    if (disposition.containsIgnoreCase ("filename="))
        return unquote (partValue (disposition, "filename="));
    return {};
}

juce::String InstallerDownload::fileNameFromAddress (const juce::URL& address)
{
    // The split comes before decoding, so an escaped slash survives it and becomes a real one in
    // the result; run passes that through plainFileName.
    const auto last = address.getSubPath (false).fromLastOccurrenceOf ("/", false, false);
    return last.containsChar ('.') ? juce::URL::removeEscapeChars (last) : juce::String();
}

bool InstallerDownload::copyWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto descriptor = ::open (to.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Returns before any clean-up, since a file already standing at the target is not this call's
    // to delete.
    if (descriptor < 0)
        return false;

    juce::FileInputStream in (from);
    auto copied = in.openedOk();
    juce::HeapBlock<char> buffer (65536);
    while (copied && ! in.isExhausted())
    {
        const auto count = in.read (buffer.get(), 65536);
        // write may take fewer bytes than offered, so the loop goes on from where it stopped; zero
        // or an error ends the copy.
        for (juce::int64 at = 0; copied && at < count;)
        {
            const auto written = ::write (descriptor, buffer.get() + at, (size_t) (count - at));
            copied = written > 0;
            at += written;
        }
        copied = copied && count >= 0;
    }
    // fsync and close stand left of the && so that they run even after a failed copy; the other
    // way round the descriptor would leak.
    copied = ::fsync (descriptor) == 0 && copied;
    copied = ::close (descriptor) == 0 && copied;
    if (! copied)
        to.deleteFile();
    return copied;
}

juce::String InstallerDownload::plainFileName (const juce::String& name)
{
    // Backslashes become slashes first, so folders of either style are cut off. A name such as
    // ".." ends up empty, and run then tries its next source.
    auto plain = name.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
    juce::String cleaned;
    for (auto p = plain.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x20 && *p != 0x7f)
            cleaned << juce::String::charToString (*p);
    cleaned = cleaned.trim();
    while (cleaned.startsWithChar ('.'))
        cleaned = cleaned.substring (1);
    return withinBytes (cleaned, (size_t) maxNameBytes).trim();
}

juce::File InstallerDownload::freeTarget (const juce::File& folder, const juce::String& name)
{
    auto target = folder.getChildFile (name);
    if (! target.exists())
        return target;

    // Only the last extension is split off: a.tar.gz becomes a.tar_(1).gz.
    const auto base = target.getFileNameWithoutExtension();
    const auto extension = target.getFileExtension();
    for (int n = 1;; ++n)
    {
        target = folder.getChildFile (base + "_(" + juce::String (n) + ")" + extension);
        if (! target.exists())
            return target;
    }
}

juce::String InstallerDownload::sha256Of (const juce::File& file)
{
    juce::FileInputStream in (file);
    // The empty text can never equal a 64-digit digest, so an unreadable file fails the comparison
    // in run.
    if (! in.openedOk())
        return {};
    return juce::SHA256 (in).toHexString().toLowerCase();
}

bool InstallerDownload::isSha256Text (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdefABCDEF");
}

InstallerDownload::Result InstallerDownload::run (const juce::String& address, const juce::File& targetFolder, Progress progress,
                                                  ActiveRequests* requests, const juce::String& expectedSha256)
{
    Result result;
    const juce::URL chosen (address);
    // A digest that is given but malformed refuses the download before any request, rather than
    // letting it through unchecked.
    if (! ServerAddress::isPermittedDownload (chosen) || (expectedSha256.isNotEmpty() && ! isSha256Text (expectedSha256.trim())))
    {
        result.refused = true;
        return result;
    }
    juce::File part;
    std::unique_ptr<juce::FileOutputStream> out;
    juce::String name;
    bool writeFailed = false;

    HttpRequest::BodySink sink;
    sink.begin = [&] (const HttpResponse& head)
    {
        // An error page is not an installer.
        if (! head.isSuccess())
            return false;

        auto disposition = head.header ("Content-Disposition");
        name = plainFileName (fileNameFromDisposition (disposition));
        if (name.isEmpty() && head.addresses.size() > 1)
            name = plainFileName (fileNameFromAddress (head.addresses[1]));
        if (name.isEmpty())
            name = plainFileName (fileNameFromAddress (chosen));
        if (name.isEmpty())
            name = "download.bin";

        if (! targetFolder.isDirectory() && targetFolder.createDirectory().failed())
            return false;

        part = createPartFile (targetFolder, name);
        if (part == juce::File())
            return false;
        // The stream opens the empty file just created, so writing starts at byte 0.
        out = std::make_unique<juce::FileOutputStream> (part, 16384);
        return out->openedOk();
    };

    juce::int64 total = -1, received = 0;
    sink.write = [&] (const char* data, int size)
    {
        if (! out->write (data, (size_t) size))
        {
            writeFailed = true;
            return false;
        }
        received += size;
        // Testing for at least 1 also avoids a division by zero: 50 of 200 bytes reports 0.25, a
        // total of 0 reports -1.
        if (progress)
            progress (total >= 1 ? (double) received / (double) total : -1.0);
        return true;
    };

    // The first begin is copied out because the new lambda replaces it in the sink; calling
    // sink.begin from inside would recurse without end.
    auto begin = sink.begin;
    sink.begin = [&] (const HttpResponse& head)
    {
        total = head.totalLength;
        return begin (head);
    };

    const auto response = HttpRequest (chosen)
                              .withHeaders ("Accept: */*\r\n")
                              .withTimeout (60000)
                              .withRedirects (10)
                              .send (requests, &sink);

    result.connected = response.connected;

    // A stream exists only if this run created the partial file, so the deletion below cannot
    // touch anything else.
    if (out != nullptr)
    {
        // Flushing first brings errors from the last buffered bytes into the status. The stream is
        // then closed before the file is measured, hashed and moved.
        out->flush();
        const auto streamOk = out->getStatus().wasOk();
        out.reset();

        // The framework's stream counts bytes it handed on, not bytes the disk took: the file's size tells a cut one.
        auto complete = response.isSuccess() && response.bodyComplete && ! writeFailed && streamOk && part.getSize() == received;
        if (complete && expectedSha256.isNotEmpty())
        {
            complete = sha256Of (part) == expectedSha256.trim().toLowerCase();
            result.checkFailed = ! complete;
        }
        if (complete)
        {
            const auto target = keepAs (part, targetFolder, name);
            if (target.existsAsFile())
            {
                result.success = true;
                result.file = target;
                return result;
            }
        }
        // Reached by a cut or mismatched download and by a failed move alike; success has already
        // returned.
        part.deleteFile();
    }
    return result;
}
