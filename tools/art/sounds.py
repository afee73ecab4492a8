#!/usr/bin/env python3
"""Zorvanta's sound effects and music, synthesised with sox (every spoken line is
Tobrik's voice, made by tools/voice/voice.py).

    python3 tools/art/sounds.py

Effects: assets/Sounds/*.wav, 44.1 kHz 16-bit mono, soft and short; the
         feedback sounds (snap, "no", press) as Ogg Vorbis, 22.05 kHz mono:
         python3 tools/art/sounds.py feedback   makes only those.
Music:   assets/Music/MenuLoop.ogg and BuildLoop.ogg, calm loops that join
         seamlessly (each is rendered twice over with its reverb and the second
         pass is kept, so the reverb tail of the end is already in the start).
"""

import os
import random
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SOUNDS = os.path.join(ROOT, 'assets', 'Sounds')
MUSIC = os.path.join(ROOT, 'assets', 'Music')
RATE = '44100'
WAV = ['-r', RATE, '-b', '16', '-c', '1']


def sox(*args):
    subprocess.run(['sox', '-V1'] + [str(a) for a in args], check=True)


def chain(notes):
    """sox effect chains for a list of (seconds, synth args, extra effects); ':' joins them end to end."""
    out = []
    for i, (dur, synth, extra) in enumerate(notes):
        if i:
            out.append(':')
        out += ['synth', '%.4f' % dur] + synth.split() + extra.split()
    return out


def effect(name, *args, post=()):
    """One effect from synth args; `post` effects run over the whole sound (':' chains would take them per note)."""
    out = os.path.join(SOUNDS, name + '.wav')
    if not post:
        sox('-n', *WAV, out, *args)
        return
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'raw.wav')
        sox('-n', *WAV, raw, *args)
        sox(raw, *WAV, out, *post)


def effects():
    os.makedirs(SOUNDS, exist_ok=True)
    # a soft round "bloop" for any button
    effect('Button', 'synth', 0.16, 'sine', '520:880', 'sine', '1040:1760', 'remix', '1', 'fade', 'h', 0.004, 0.16,
           0.12, 'gain', '-n', '-6')
    # a little rising sparkle when a part appears
    effect('Spawn', *chain([(0.09, 'pluck C6', 'fade 0 0.09 0.04'), (0.09, 'pluck E6', 'fade 0 0.09 0.04'),
                            (0.22, 'pluck G6', 'fade 0 0.22 0.18')]),
           post=['pad', 0, 0.15, 'reverb', 40, 'reverse', 'fade', 0.08, 'reverse', 'gain', '-n', '-6'])
    # a gentle whoosh and chime when the scene changes
    with tempfile.TemporaryDirectory() as tmp:
        a, b = os.path.join(tmp, 'a.wav'), os.path.join(tmp, 'b.wav')
        sox('-n', *WAV, a, 'synth', 0.5, 'pinknoise', 'band', 900, 700, 'fade', 'h', 0.18, 0.5, 0.3, 'vol', 0.5)
        sox('-n', *WAV, b, 'synth', 0.5, 'sine', 1318.5, 'sine', 1975.5, 'remix', '1', 'fade', 'l', 0.1, 0.5, 0.38,
            'vol', 0.3)
        sox('-m', a, b, *WAV, os.path.join(SOUNDS, 'Background.wav'), 'pad', 0, 0.1, 'reverb', 30, 'reverse', 'fade', 0.08, 'reverse', 'gain', '-n', '-6')
        # a warm wooden "tock-bong" when a house base is placed
        sox('-n', *WAV, a, 'synth', 0.4, 'pluck', 'G2', 'fade', 0, 0.4, 0.3)
        sox('-n', *WAV, b, 'synth', 0.4, 'sine', 392, 'fade', 'h', 0.01, 0.4, 0.35, 'vol', 0.4)
        sox('-m', a, b, *WAV, os.path.join(SOUNDS, 'Base.wav'), 'gain', '-n', '-5')
        # a cheerful "pop" for colouring in: two quick bubbles
        effect('Colour', *chain([(0.08, 'sine 380:760', 'fade h 0.005 0.08 0.05'), (0.03, 'sine 0', 'vol 0'),
                                 (0.12, 'sine 500:1000', 'fade h 0.005 0.12 0.09')]),
               post=['pad', 0, 0.1, 'reverb', 25, 'reverse', 'fade', 0.06, 'reverse', 'gain', '-n', '-6'])
    # a soft falling "whoo" when something is erased
    effect('Erase', 'synth', 0.32, 'sine', '880:330', 'tremolo', 18, 35, 'fade', 'h', 0.01, 0.32, 0.2,
           'gain', '-n', '-7')
    # a gentle camera click-clack for saving a picture
    with tempfile.TemporaryDirectory() as tmp:
        a = os.path.join(tmp, 'a.wav')
        sox('-n', *WAV, a, *chain([(0.025, 'whitenoise', 'lowpass 3500 fade 0 0.025 0.02'),
                                   (0.07, 'sine 0', 'vol 0'),
                                   (0.035, 'whitenoise', 'lowpass 2500 fade 0 0.035 0.03'),
                                   (0.12, 'sine 0', 'vol 0')]))
        sox(a, *WAV, os.path.join(SOUNDS, 'CameraShutter.wav'), 'reverb', 20, 'reverse', 'fade', 0.05, 'reverse', 'gain', '-n', '-8')


def feedback():
    """Sounds that answer the child's every action, kept tiny as Ogg Vorbis."""
    os.makedirs(SOUNDS, exist_ok=True)
    ogg = ['-r', '22050', '-c', '1', '-C', '3']
    with tempfile.TemporaryDirectory() as tmp:
        a, b = os.path.join(tmp, 'a.wav'), os.path.join(tmp, 'b.wav')
        # a part clicks into place: a woody knock and a bright little "tick"
        sox('-n', *WAV, a, 'synth', 0.09, 'pluck', 'E4', 'fade', 0, 0.09, 0.07)
        sox('-n', *WAV, b, 'synth', 0.06, 'sine', '1800:1200', 'fade', 'h', 0.002, 0.06, 0.05, 'vol', 0.5)
        sox('-m', a, b, *ogg, os.path.join(SOUNDS, 'Snap.ogg'), 'pad', 0, 0.08, 'reverb', 15, 'gain', '-n', '-4')
        # a gentle "uh-uh": two soft falling hums, never a buzzer
        sox('-n', *WAV, a, *chain([(0.14, 'sine 330:294', 'fade h 0.02 0.14 0.06'), (0.05, 'sine 0', 'vol 0'),
                                   (0.2, 'sine 294:247', 'fade h 0.02 0.2 0.12')]))
        sox(a, *ogg, os.path.join(SOUNDS, 'No.ogg'), 'tremolo', 6, 20, 'pad', 0, 0.1, 'reverb', 25,
            'gain', '-n', '-6')
        # the small round press of any button, toggle or slider
        sox('-n', *WAV, a, 'synth', 0.07, 'sine', '700:1000', 'fade', 'h', 0.003, 0.07, 0.05)
        sox(a, *ogg, os.path.join(SOUNDS, 'Press.ogg'), 'gain', '-n', '-9')


# ---------------------------------------------------------------- music

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def freq(name):
    """'A4' -> Hz."""
    n, octave = name[:-1], int(name[-1])
    semis = NOTE[n[0]] + (1 if '#' in n else 0) + 12 * (octave - 4) - 9
    return 440.0 * 2 ** (semis / 12)


def voice(path, events, length, make):
    """Renders (start beat, beats, note) events into one mono track of exactly `length` seconds."""
    notes = []
    t = 0.0
    for start, dur, note in sorted(events):
        if start > t + 1e-6:
            notes.append((start - t, 'sine 0', 'vol 0'))
        notes.append(make(dur, note))
        t = start + dur
    if length > t + 1e-6:
        notes.append((length - t, 'sine 0', 'vol 0'))
    sox('-n', *WAV, path, *chain(notes), 'trim', 0, length)


def song(name, bpm, chords, seed, melody_density, bells):
    beat = 60.0 / bpm
    bars = len(chords)
    length = bars * 4 * beat
    rnd = random.Random(seed)
    pent = ['C', 'D', 'E', 'G', 'A']
    melody, bass, pad, sparkle = [], [], [], []
    for bar, chord in enumerate(chords):
        b0 = bar * 4
        root, tones = chord
        bass += [(b0 * beat, 1.5 * beat, root + '2'), ((b0 + 2) * beat, 1.5 * beat, root + '2')]
        for i, tone in enumerate(tones):
            pad.append((b0 * beat + i * 0.001, 4 * beat - 0.002, tone + '4'))
        # a simple tune: mostly chord tones, walking on the pentatonic scale
        step = 0
        while step < 8:
            if rnd.random() < melody_density:
                length_ = rnd.choice([1, 1, 2]) if step < 7 else 1
                pool = [t for t in tones if t in pent] or tones
                note = rnd.choice(pool + pent[:3]) + rnd.choice(['5', '5', '4'])
                melody.append(((b0 + step * 0.5) * beat, length_ * 0.5 * beat, note))
                step += length_
            else:
                step += 1
        if bells and bar % 2 == 1:
            sparkle.append(((b0 + 3.5) * beat, 0.5 * beat, tones[0] + '6'))

    def mallet(dur, note):
        return (dur, 'pluck %.2f' % freq(note), 'fade 0 %.4f %.4f' % (dur, dur * 0.6))

    def soft(dur, note):
        return (dur, 'sine %.2f' % freq(note), 'fade h %.4f %.4f %.4f vol 0.9' % (dur * 0.25, dur, dur * 0.4))

    def deep(dur, note):
        return (dur, 'pluck %.2f' % freq(note), 'fade 0 %.4f %.4f' % (dur, dur * 0.5))

    def chime(dur, note):
        return (dur, 'sine %.2f' % freq(note), 'fade l 0 %.4f %.4f' % (dur, dur * 0.9))

    with tempfile.TemporaryDirectory() as tmp:
        tracks = []
        for label, events, make, vol in (('melody', melody, mallet, 0.8), ('bass', bass, deep, 0.7),
                                         ('sparkle', sparkle, chime, 0.25)):
            if not events:
                continue
            path = os.path.join(tmp, label + '.wav')
            voice(path, events, length, make)
            tracks += ['-v', str(vol), path]
        # the pad is three sines at once, one track per chord tone
        for k in range(3):
            path = os.path.join(tmp, 'pad%d.wav' % k)
            voice(path, [(s, d, n) for i, (s, d, n) in enumerate(pad) if i % 3 == k], length, soft)
            tracks += ['-v', '0.16', path]
        once = os.path.join(tmp, 'once.wav')
        sox('-m', *tracks, *WAV, once)
        twice = os.path.join(tmp, 'twice.wav')
        sox(once, once, twice, 'reverb', 45, 60, 80, 'remix', '1', 'gain', '-n', '-4')
        os.makedirs(MUSIC, exist_ok=True)
        sox(twice, '-r', RATE, '-c', '1', '-C', '3', os.path.join(MUSIC, name + '.ogg'), 'trim', length, length)


def music():
    C = ('C', ['C', 'E', 'G'])
    G = ('G', ['G', 'B', 'D'])
    Am = ('A', ['A', 'C', 'E'])
    F = ('F', ['F', 'A', 'C'])
    Dm = ('D', ['D', 'F', 'A'])
    Em = ('E', ['E', 'G', 'B'])
    song('MenuLoop', 96, [C, Am, F, G, C, Am, Dm, G, C, F, G, C], seed=3, melody_density=0.45, bells=True)
    song('BuildLoop', 104, [C, G, Am, F, C, G, F, C, Am, Em, F, G, C, Am, F, G], seed=8, melody_density=0.55,
         bells=True)


if __name__ == '__main__':
    import sys
    if sys.argv[1:] == ['feedback']:
        feedback()
    else:
        effects()
        feedback()
        music()
