# room SHAFT, made by vcontent from the level's sources
objectbegin SHAFT 0 12 0 13.2664995
vertex -4 0 -4 uv 5 -0
vertex 4 0 -4 uv 7 -0
vertex 4 24 -4 uv 7 -6
vertex -4 24 -4 uv 5 -6
vertex -4 4 -4 uv 5 -1
vertex -4 0 4 uv 5 -0
vertex 4 0 4 uv 7 -0
vertex 4 24 4 uv 7 -6
vertex -4 24 4 uv 5 -6
vertex -4 4 4 uv 5 -1
vertex 4 0 -4 uv -1 -0
vertex 4 24 -4 uv -1 -6
vertex 4 24 -2 uv -0.5 -6
vertex 4 24 2 uv 0.5 -6
vertex 4 24 4 uv 1 -6
vertex 4 0 4 uv 1 -0
vertex -4 4 -4 uv -1 -1
vertex -4 24 -4 uv -1 -6
vertex -4 24 -2 uv -0.5 -6
vertex -4 24 2 uv 0.5 -6
vertex -4 24 4 uv 1 -6
vertex -4 4 4 uv 1 -1
vertex -4 4 2 uv 0.5 -1
vertex -4 4 -2 uv -0.5 -1
vertex -4 14 0 uv 0 -3.5
vertex -4 0 -4 uv -1 -0
vertex -4 4 -4 uv -1 -1
vertex -4 4 -2 uv -0.5 -1
vertex -4 0 -2 uv -0.5 -0
vertex -4 0 2 uv 0.5 -0
vertex -4 4 2 uv 0.5 -1
vertex -4 4 4 uv 1 -1
vertex -4 0 4 uv 1 -0
vertex -4 24 -4 uv 5 -1
vertex -4 24 -2 uv 5 -0.5
vertex -2 24 -2 uv 5.5 -0.5
vertex 2 24 -2 uv 6.5 -0.5
vertex 4 24 -2 uv 7 -0.5
vertex 4 24 -4 uv 7 -1
vertex -4 24 2 uv 5 0.5
vertex -4 24 4 uv 5 1
vertex 4 24 4 uv 7 1
vertex 4 24 2 uv 7 0.5
vertex 2 24 2 uv 6.5 0.5
vertex -2 24 2 uv 5.5 0.5
vertex -4 24 -2 uv 5 -0.5
vertex -4 24 2 uv 5 0.5
vertex -2 24 2 uv 5.5 0.5
vertex -2 24 -2 uv 5.5 -0.5
vertex 2 24 -2 uv 6.5 -0.5
vertex 2 24 2 uv 6.5 0.5
vertex 4 24 2 uv 7 0.5
vertex 4 24 -2 uv 7 -0.5
vertex -4 0 -4 uv 5 -1
vertex -4 0 -2 uv 5 -0.5
vertex -4 0 2 uv 5 0.5
vertex -4 0 4 uv 5 1
vertex 4 0 4 uv 7 1
vertex 4 0 -4 uv 7 -1
surface 0.300000012 0.699999988 0
opacity 1
texture METAL
lightsampling FACET
triangle 2 3 4 2
triangle 2 4 5 3
triangle 2 5 1 0
triangle 7 9 8 5
triangle 7 10 9 6
triangle 7 6 10 0
triangle 11 13 12 8
triangle 11 14 13 9
triangle 11 15 14 10
triangle 11 16 15 0
triangle 25 17 18 12
triangle 25 18 19 13
triangle 25 19 20 14
triangle 25 20 21 15
triangle 25 21 22 16
triangle 25 22 23 17
triangle 25 23 24 18
triangle 25 24 17 19
triangle 26 27 28 20
triangle 26 28 29 21
triangle 30 31 32 22
triangle 30 32 33 0
triangle 34 36 35 24
triangle 34 37 36 25
triangle 34 38 37 26
triangle 34 39 38 27
triangle 41 43 42 28
triangle 41 44 43 29
triangle 41 45 44 30
triangle 41 40 45 31
triangle 46 48 47 32
triangle 46 49 48 33
triangle 50 52 51 34
triangle 50 53 52 0
surface 0.300000012 0.699999988 0
opacity 1
texture PLATE
lightsampling FACET
triangle 58 59 54 36
triangle 58 54 55 37
triangle 58 55 56 38
triangle 58 56 57 0
plane 0 -0 1 4 0 -4 2 0 0 1 root
plane 0 0 -1 4 0 4 3 0 0 4
plane -1 0 0 4 0 -4 4 0 0 7
plane 1 0 0 -4 14 0 5 0 0 11
plane 0 -1 0 -4 24 -4 6 0 0 23
plane 0 1 0 4 0 4 0 0 0 35
objectend
clumpbegin
object SHAFT
clumpend
modelend
