#pragma once

// The application's input mute, which the top bar shows and the audio settings drawer switches. Only the
// desktop application has one; its window is the switch.
class InputMuteSwitch
{
public:
    class MuteInputListener
    {
    public:
        virtual ~MuteInputListener() = default;
        virtual void muteInputStateChanged (bool isMuted) = 0;
    };

    virtual ~InputMuteSwitch() = default;

    virtual bool isInputMuted() const = 0;
    virtual void setMuteInput (bool shouldBeMuted) = 0;
    virtual void addMuteInputListener (MuteInputListener* listener) = 0;
    virtual void removeMuteInputListener (MuteInputListener* listener) = 0;
};
