/*
 * Writes the bytes to a temporary file, checks that they got there, and then puts that file in the
 * target's place. Errors come back as a failed result, and the text overload only converts to
 * UTF-8 bytes and calls the other one.
 */
#include "platform/WholeFileWriter.h"

namespace WholeFileWriter
{
juce::Result write (const juce::File& target, const void* data, size_t size, Folder folder)
{
    if (target.getFullPathName().isEmpty())
        return juce::Result::fail ("empty target path");

    const auto parent = target.getParentDirectory();

    if (folder == Folder::create)
    {
        if (auto made = parent.createDirectory(); made.failed())
            return made;
    }
    else if (! parent.isDirectory())
    {
        return juce::Result::fail ("missing folder " + parent.getFullPathName());
    }

    // Its destructor deletes the temporary file, so the early returns below leave nothing behind.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope closes the stream before the file is moved over the target.
        juce::FileOutputStream out (temp.getFile());

        const auto failed = [&]
        {
            return juce::Result::fail ("cannot write " + temp.getFile().getFullPathName()
                                       + (out.getStatus().failed() ? " (" + out.getStatus().getErrorMessage() + ")" : juce::String()));
        };

        if (! out.openedOk())
            return failed();

        // An empty write skips the call, so null data with size 0 yields an empty file.
        if (size > 0 && ! out.write (data, size))
            return failed();

        // Buffered bytes may fail only here, so the status is read after the flush.
        out.flush();

        if (out.getStatus().failed())
            return out.getStatus();
    }

    return temp.overwriteTargetFileWithTemporary() ? juce::Result::ok()
                                                   : juce::Result::fail ("cannot replace " + target.getFullPathName());
}

juce::Result write (const juce::File& target, const juce::String& text, Folder folder)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), folder);
}
} // namespace WholeFileWriter
