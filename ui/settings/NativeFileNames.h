#pragma once

#include <QByteArray>
#include <QString>
#include <string>

class QUrl;

// File names between Qt and the file system. On Linux a file name is a string of bytes, usually
// but not always UTF-8 (a folder copied from an old disk or archive may hold "M\xe4rz.vyr" in
// Latin-1). Qt decodes such bytes to U+FFFD and cannot encode them back, so a name is converted
// here instead: valid UTF-8 decodes as usual, and every byte that is not part of a valid UTF-8
// sequence becomes the lone surrogate U+DC80 + (byte − 0x80), which turns back into that byte.
// A name that came from the file system therefore reaches it again unchanged. Such a name is
// shown with U+FFFD in place of those bytes (FileNameForDisplay).

// The name a file system's bytes stand for; every byte string comes back from FileNameBytes.
QString FileNameFromBytes(const QByteArray& bytes);
// The bytes that the file system knows the name by. A surrogate that no byte stands for is
// written as U+FFFD.
QByteArray FileNameBytes(const QString& fileName);
// The bytes as the core takes a file name.
std::string FileNamePath(const QString& fileName);
// The name for a caption or a message: U+FFFD where a byte is not UTF-8.
QString FileNameForDisplay(const QString& fileName);
// Whether a name holds bytes that are not UTF-8, so that UTF-8 text cannot hold it.
bool FileNameHasRawBytes(const QString& fileName);

// The local file a file URL names ("file:///home/u/M%E4rz.vyr"), its percent-encoded bytes
// taken as they are; empty for a URL of anything but a local file.
QString FileNameFromUrl(const QUrl& url);
// A name made absolute against the current folder and cleaned of "." and "..", without asking
// the file system whether it exists.
QString AbsoluteFileName(const QString& fileName);
// Whether something of this name exists (a symbolic link is followed).
bool FileNameExists(const QString& fileName);
