/*
 * Plays local audio files through QtMultimedia, keeping a player and its output per
 * case-insensitive alias. Opening builds the pair; later commands look the alias up and return
 * when it is unknown or has no player. The map holds raw pointers, so entries must pass through
 * release before being dropped.
 */
#include "platform/realservices.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace hk {

QtSound::QtSound() = default;

bool QtSound::audioAvailable()
{
    // No output device (a server, a container, the test run): keep quiet rather
    // than let the media backend report errors for every command. Asked at the
    // first open, once the application object exists.
    if (!audioChecked_) {
        audioChecked_ = true;
        // Any non-empty value mutes, even "0".
        audio_ = qEnvironmentVariableIsEmpty("HOSHIKAZU_NO_SOUND")
            && !QMediaDevices::audioOutputs().isEmpty();
    }
    return audio_;
}

QtSound::~QtSound()
{
    for (Channel& ch : channels_)
        release(ch);
}

void QtSound::release(Channel& ch)
{
    if (ch.player) {
        ch.player->stop();
        // The player goes first: it still refers to the output, which it does not own.
        delete ch.player;
        ch.player = nullptr;
    }
    delete ch.output;
    ch.output = nullptr;
}

bool QtSound::open(const QString& path, const QString& alias)
{
    const QFileInfo info(path);
    if (alias.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    // Follows the checks, so a failed open keeps the alias's earlier sound; without it, insert
    // would overwrite that entry's pointers and leak them.
    close(alias);
    Channel ch;
    ch.path = info.absoluteFilePath();
    if (audioAvailable()) {
        ch.output = new QAudioOutput;
        ch.player = new QMediaPlayer;
        ch.player->setAudioOutput(ch.output);
        ch.player->setSource(QUrl::fromLocalFile(ch.path));
    }
    channels_.insert(key(alias), ch);
    return true;
}

void QtSound::playFromStart(const QString& alias)
{
    auto it = channels_.find(key(alias));
    if (it == channels_.end() || !it->player)
        return;
    it->player->setPosition(0);
    it->player->play();
}

void QtSound::stop(const QString& alias)
{
    auto it = channels_.find(key(alias));
    if (it == channels_.end() || !it->player)
        return;
    it->player->stop();
}

void QtSound::close(const QString& alias)
{
    auto it = channels_.find(key(alias));
    if (it == channels_.end())
        return;
    release(*it);
    channels_.erase(it);
}

bool QtSound::isOpen(const QString& alias) const
{
    // Also true for a silent channel, one without a player.
    return channels_.contains(key(alias));
}

} // namespace hk
