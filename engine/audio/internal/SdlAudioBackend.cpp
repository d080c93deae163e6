/*
 * Plays voices through SDL_mixer, giving each voice id a channel of its own. Start finds or loads
 * the sound, takes a free channel and records it in _channels; the other calls look the channel up
 * there and do nothing for an unknown id. A channel stays taken until Stop, even if its sound has
 * already finished. Loaded chunks and the generated tone are shared between voices and freed only
 * in the destructor.
 */
#include "engine/audio/internal/SdlAudioBackend.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixerChannels = 16;
constexpr float kToneHertz = 660.0f;
constexpr float kToneSeconds = 0.15f;
constexpr float kToneGap = 0.1f;
constexpr float kToneFade = 0.005f;
constexpr float kToneLevel = 0.25f;

// SDL_mixer volumes run from 0 to 128, so a gain of 0.5 becomes 64. Gains above 1, which a boosted
// mixer group can produce, are cut to full volume.
int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("No sound: SDL could not start its audio ({}); audio runs headless", SDL_GetError());
        return nullptr;
    }
    // The format is fixed (no changes allowed) so the generated tone matches the device.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        Log::Error("No sound: no audio device could be opened ({}); audio runs headless", Mix_GetError());
        // Balances the successful SDL_InitSubSystem above, since no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Only a warning, because WAV files and the tone still play without OGG support.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warn("OGG sound files cannot be decoded ({})", Mix_GetError());
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() {
    // Sized by the count SDL_mixer reports, so each entry's index is a channel number.
    _channelInUse.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixerChannels)), false);
    MakeTone();
    Log::Info("Sound on: SDL_mixer at {} Hz", kFrequency);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback on every channel ends before the chunks it reads from are freed, and the chunks go
    // before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _files) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (_tone) Mix_FreeChunk(_tone);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::MakeTone() {
    // Gives 11025 frames, of which the first 6615 sound and 220 at each end are faded. The rest
    // stay zero, so a looping tone repeats as separate beeps.
    const int frames = static_cast<int>((kToneSeconds + kToneGap) * kFrequency);
    const int soundFrames = static_cast<int>(kToneSeconds * kFrequency);
    const int fadeFrames = static_cast<int>(kToneFade * kFrequency);
    _toneSamples.assign(static_cast<size_t>(frames * kOutputChannels), 0);
    for (int i = 0; i < soundFrames; ++i) {
        // A short ramp at both ends keeps the tone from clicking.
        float envelope = std::min({1.0f, static_cast<float>(i) / fadeFrames, static_cast<float>(soundFrames - i) / fadeFrames});
        float wave = std::sin(2.0f * std::numbers::pi_v<float> * kToneHertz * static_cast<float>(i) / kFrequency);
        auto sample = static_cast<int16_t>(wave * envelope * kToneLevel * 32767.0f);
        for (int c = 0; c < kOutputChannels; ++c) _toneSamples[static_cast<size_t>(i * kOutputChannels + c)] = sample;
    }
    // SDL_mixer does not copy these samples; the chunk points into _toneSamples, which must not be
    // resized or released while the chunk is in use.
    _tone = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(_toneSamples.data()),
                              static_cast<Uint32>(_toneSamples.size() * sizeof(int16_t)));
    if (!_tone) Log::Error("The stand-in tone could not be made ({})", Mix_GetError());
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioVoice& voice) {
    if (voice.file.empty()) return _tone;
    std::string key = voice.file.string();
    auto it = _files.find(key);
    if (it != _files.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) Log::Error("Cannot load the sound file '{}': {}", key, Mix_GetError());
    // A failed load is stored as null too, so a bad file is tried and logged once rather than at
    // each start.
    _files.emplace(key, chunk);
    return chunk;
}

void SdlAudioBackend::Start(const AudioVoice& voice) {
    // Releases the channel held from an earlier start; overwriting the map entry below would
    // otherwise leave that channel marked as taken.
    Stop(voice.id);
    Mix_Chunk* chunk = ChunkFor(voice);
    if (!chunk) return;
    int channel = TakeChannel();
    // Set before playing, since the channel still has the volume of its last user.
    Mix_Volume(channel, MixVolume(voice.gain));
    // The loop count is the number of repeats: -1 repeats without end and 0 plays once.
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
        Log::Error("Cannot play '{}': {}", voice.file.empty() ? "the tone" : voice.file.string(), Mix_GetError());
        // The voice is not in _channels yet, so Stop could not give this channel back.
        _channelInUse[static_cast<size_t>(channel)] = false;
        return;
    }
    _channels[voice.id] = channel;
}

void SdlAudioBackend::Stop(int voiceId) {
    auto it = _channels.find(voiceId);
    if (it == _channels.end()) return;
    Mix_HaltChannel(it->second);
    _channelInUse[static_cast<size_t>(it->second)] = false;
    _channels.erase(it);
}

void SdlAudioBackend::Pause(int voiceId) {
    if (int channel = ChannelOf(voiceId); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::Resume(int voiceId) {
    if (int channel = ChannelOf(voiceId); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::SetGain(int voiceId, float gain) {
    if (int channel = ChannelOf(voiceId); channel >= 0) Mix_Volume(channel, MixVolume(gain));
}

int SdlAudioBackend::TakeChannel() {
    auto free = std::find(_channelInUse.begin(), _channelInUse.end(), false);
    if (free == _channelInUse.end()) {
        size_t count = _channelInUse.size();
        // With all 16 channels taken this asks for 32. Existing channel numbers keep their
        // meaning, and the first new one is the old count, 16.
        int wanted = static_cast<int>(std::max<size_t>(count * 2, kFirstMixerChannels));
        _channelInUse.resize(static_cast<size_t>(Mix_AllocateChannels(wanted)), false);
        free = _channelInUse.begin() + static_cast<std::ptrdiff_t>(count);
    }
    *free = true;
    return static_cast<int>(free - _channelInUse.begin());
}

int SdlAudioBackend::ChannelOf(int voiceId) const {
    auto it = _channels.find(voiceId);
    return it == _channels.end() ? -1 : it->second;
}

}  // namespace engine
