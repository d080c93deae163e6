/*
 * Keeps the list of playing and paused voices and mirrors their changes to a single backend.
 * Sources enter through Started and leave through Stopped, or through Input once their clip has
 * ended or the source is gone. The sources hold the playback time, so the backend can be swapped
 * while they play.
 */
#include "engine/audio/AudioModule.h"

#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/internal/SdlAudioBackend.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

AudioModule::AudioModule() : _backend(std::make_unique<HeadlessAudioBackend>()) {}

AudioModule::~AudioModule() = default;

AudioModule* AudioModule::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<AudioModule>() : nullptr;
}

std::filesystem::path AudioModule::ResolveFile(const std::filesystem::path& file) {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->content().Root() / file : file;
}

void AudioModule::UseBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects the headless backend, so _backend is never null and callers need no check.
    if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
    for (const Voice& voice : _voices) _backend->Stop(voice.id);
    _backend = std::move(backend);
    for (const Voice& voice : _voices) {
        AudioSource* source = voice.source.Get();
        if (!source) continue;
        // Voice() carries the source's present position and gain, not those it started with.
        _backend->Start(source->Voice());
        // Start leaves a voice sounding, so a paused one has to be paused again afterwards.
        if (source->_state == AudioSource::State::Paused) _backend->Pause(source->GetInstanceID());
    }
}

bool AudioModule::UseWindowedBackend() {
    auto sound = SdlAudioBackend::Open();
    if (!sound) return false;
    UseBackend(std::move(sound));
    return true;
}

std::string_view AudioModule::BackendName() const { return _backend->Name(); }

void AudioModule::Input() {
    const double now = Time::unscaledTime;
    // Advancing never starts or stops other sources, but a source may be gone (destroyed
    // without being disabled first, at teardown).
    std::erase_if(_voices, [&](const Voice& voice) {
        AudioSource* source = voice.source.Get();
        // Advance also returns true for a paused source, which keeps its place in the list.
        if (source && source->Advance(now)) return false;
        // Uses the stored id because the source itself may no longer exist.
        _backend->Stop(voice.id);
        return true;
    });
}

void AudioModule::Presentation() {
    for (const Voice& voice : _voices) {
        AudioSource* source = voice.source.Get();
        // A paused voice gets no gain updates; the first Presentation after it resumes brings it
        // up to date.
        if (source && source->isPlaying()) _backend->SetGain(voice.id, source->audibleVolume());
    }
}

void AudioModule::Started(AudioSource& source) {
    const int id = source.GetInstanceID();
    bool known = std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
    // A restarted source keeps its existing entry, so one source never holds two voices.
    if (!known) _voices.push_back({&source, id});
    _backend->Start(source.Voice());
}

void AudioModule::Stopped(AudioSource& source) {
    const int id = source.GetInstanceID();
    std::erase_if(_voices, [&](const Voice& v) { return v.id == id; });
    _backend->Stop(id);
}

}  // namespace engine
