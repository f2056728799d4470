#include "game/MusicPlayer.h"

#include "game/GameManager.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"

namespace arena {

const AudioClipHandle &MusicPlayer::Wanted() const {
    const GameManager *game = GameManager::instance;
    const bool inStage = game && (game->state == GameState::play || game->state == GameState::pause);
    return inStage ? playClip : menuClip;
}

AudioSource *MusicPlayer::Source() {
    AudioSource *source = gameObject().GetComponent<AudioSource>();
    if (source) {
        source->music = true;
        source->loop = true;
    }
    return source;
}

void MusicPlayer::Start() { Update(); }

void MusicPlayer::Update() {
    AudioSource *source = Source();
    const AudioClipHandle &wanted = Wanted();
    if (!source || !wanted) return;
    if (source->clip == wanted && source->isPlaying()) return;
    source->clip = wanted;
    source->Play();
}

void MusicPlayer::Describe(TypeInfo<MusicPlayer> &t) {
    t.Field("menuClip", &MusicPlayer::menuClip).Field("playClip", &MusicPlayer::playClip);
}

ARENA_DESCRIBED(MusicPlayer)

}  // namespace arena
