# The demo recordings the game ships, one line each: the build makes each
# from its demo script here (content/demos/NAME.dem), and tests/e2e plays
# each to its level's end. A new recording is its script and one line.
#
# Each line: recording, world archive, level, the world list's one line
# when the level plays alone, the room where it ends, whether it is timed
# (a bonus round), whether it plays as shipped ("shipped=ROOM": it ends in
# another room there; tour0 takes the halls' gem, so the shipped world list
# goes on into the bonus round, which its recording plays until the
# round's time is up). gameover.rec ends with the game, in the forge,
# where its hero loses his last life.
set(demo_recordings
  "world0.rec|world0.wpr|world0|world0 HALLS|VAULT|untimed|shipped"
  "tour0.rec|world0.wpr|world0|world0 HALLS|VAULT|untimed|shipped=B0ROOM"
  "forge.rec|world0.wpr|world0|world0 HALLS|VAULT|untimed|shipped"
  "rope.rec|world0.wpr|world0|world0 HALLS|VAULT|untimed|shipped"
  "gameover.rec|world0.wpr|world0|world0 HALLS|FORGE|untimed|shipped"
  "loft.rec|world0.wpr|world0|world0 HALLS|VAULT|untimed|shipped"
  "depths.rec|depths.wpr|depths|depths DEPTHS|DLAIR|untimed|shipped"
  "nestkey.rec|depths.wpr|depths|depths DEPTHS|DLAIR|untimed|shipped"
  "hound.rec|depths.wpr|depths|depths DEPTHS|DLAIR|untimed|shipped"
  "ogre.rec|depths.wpr|depths|depths DEPTHS|DARENA|untimed|shipped"
  "chief.rec|depths.wpr|depths|depths DEPTHS|DLAIR|untimed|shipped"
  "arena.rec|depths.wpr|depths|depths DEPTHS|DARENA|untimed|shipped"
  "pit.rec|depths.wpr|depths|depths DEPTHS|DLAIR|untimed|shipped"
  "spire.rec|spire.wpr|spire|spire SPIRE|SSHRINE|untimed|shipped"
  "mill.rec|spire.wpr|spire|spire SPIRE|SORB|untimed|shipped"
  "caverns.rec|world1.wpr|world1|world1 CAVERNS bonus1 0 0|W1END|untimed|shipped"
  "grotto.rec|grotto.wpr|grotto|grotto GROTTO bonus1 0 0|G1END|untimed|shipped"
  "works.rec|grotto.wpr|grotto|grotto GROTTO bonus1 0 0|G1WORKS|untimed|shipped"
  "pikes.rec|grotto.wpr|grotto|grotto GROTTO bonus1 0 0|G1END|untimed|shipped"
  "chasm.rec|chasm.wpr|chasm|chasm CHASM bonus1 0 0|C1END|untimed|shipped"
  "crypt.rec|chasm.wpr|chasm|chasm CHASM bonus1 0 0|C1END|untimed|shipped"
  "bonus0.rec|bonus0.wpr|bonus0|world0 HALLS bonus0 0 0|B0ROOM|timed|shipped"
  "bonus1.rec|bonus1.wpr|bonus1|world1 CAVERNS bonus1 0 0|B1ROOM|timed|shipped")
