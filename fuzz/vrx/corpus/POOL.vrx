# room POOL, made by vcontent from the level's sources
objectbegin POOL 0 2 0 12.8062487
vertex -8 -4 -8 uv -2 1
vertex -2 -4 -8 uv -0.5 1
vertex -2 -0.5 -8 uv -0.5 0.125
vertex -8 -0.5 -8 uv -2 0.125
vertex -8 -0.5 -8 uv -2 0.125
vertex -2 -0.5 -8 uv -0.5 0.125
vertex -2 0 -8 uv -0.5 -0
vertex -2 4 -8 uv -0.5 -1
vertex -2 8 -8 uv -0.5 -2
vertex -8 8 -8 uv -2 -2
vertex 2 -4 -8 uv 0.5 1
vertex 8 -4 -8 uv 2 1
vertex 8 -0.5 -8 uv 2 0.125
vertex 2 -0.5 -8 uv 0.5 0.125
vertex 2 -0.5 -8 uv 0.5 0.125
vertex 8 -0.5 -8 uv 2 0.125
vertex 8 8 -8 uv 2 -2
vertex 2 8 -8 uv 0.5 -2
vertex 2 4 -8 uv 0.5 -1
vertex 2 0 -8 uv 0.5 -0
vertex -2 -4 -8 uv -0.5 1
vertex 2 -4 -8 uv 0.5 1
vertex 2 -0.5 -8 uv 0.5 0.125
vertex -2 -0.5 -8 uv -0.5 0.125
vertex -2 -0.5 -8 uv -0.5 0.125
vertex 2 -0.5 -8 uv 0.5 0.125
vertex 2 0 -8 uv 0.5 -0
vertex -2 0 -8 uv -0.5 -0
vertex -2 4 -8 uv -0.5 -1
vertex 2 4 -8 uv 0.5 -1
vertex 2 8 -8 uv 0.5 -2
vertex -2 8 -8 uv -0.5 -2
vertex -8 -4 8 uv -2 1
vertex 8 -4 8 uv 2 1
vertex 8 -0.5 8 uv 2 0.125
vertex -8 -0.5 8 uv -2 0.125
vertex -8 -0.5 8 uv -2 0.125
vertex 8 -0.5 8 uv 2 0.125
vertex 8 8 8 uv 2 -2
vertex -8 8 8 uv -2 -2
vertex 8 -4 -8 uv 5 1
vertex 8 -0.5 -8 uv 5 0.125
vertex 8 -0.5 8 uv 9 0.125
vertex 8 -4 8 uv 9 1
vertex 8 -0.5 -8 uv 5 0.125
vertex 8 8 -8 uv 5 -2
vertex 8 8 8 uv 9 -2
vertex 8 -0.5 8 uv 9 0.125
vertex -8 -4 -8 uv 5 1
vertex -8 -0.5 -8 uv 5 0.125
vertex -8 -0.5 8 uv 9 0.125
vertex -8 -4 8 uv 9 1
vertex -8 -0.5 -8 uv 5 0.125
vertex -8 8 -8 uv 5 -2
vertex -8 8 8 uv 9 -2
vertex -8 -0.5 8 uv 9 0.125
vertex -8 8 -8 uv -2 5
vertex -8 8 8 uv -2 9
vertex 8 8 8 uv 2 9
vertex 8 8 -8 uv 2 5
vertex 2 8 -8 uv 0.5 5
vertex -2 8 -8 uv -0.5 5
vertex -8 -4 -8 uv -2 5
vertex -8 -4 8 uv -2 9
vertex 8 -4 8 uv 2 9
vertex 8 -4 -8 uv 2 5
vertex 2 -4 -8 uv 0.5 5
vertex -2 -4 -8 uv -0.5 5
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 5 6 7 4
triangle 5 7 8 5
triangle 5 8 9 6
triangle 5 9 10 7
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 11 12 13 8
triangle 11 13 14 9
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 16 17 18 10
triangle 16 18 19 11
triangle 16 19 20 12
triangle 16 20 15 13
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 21 22 23 14
triangle 21 23 24 15
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 25 26 27 16
triangle 25 27 28 17
triangle 29 30 31 18
triangle 29 31 32 0
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 33 35 34 20
triangle 33 36 35 21
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 37 39 38 22
triangle 37 40 39 0
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 41 43 42 24
triangle 41 44 43 25
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 45 47 46 26
triangle 45 48 47 0
surface 0.300000012 0.699999988 0
opacity 1
texture WATER1
lightsampling FACET
triangle 49 50 51 28
triangle 49 51 52 29
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 53 54 55 30
triangle 53 55 56 0
triangle 58 60 59 32
triangle 58 61 60 33
triangle 58 62 61 34
triangle 58 57 62 0
surface 0.300000012 0.699999988 0
opacity 1
texture SAND
lightsampling FACET
triangle 64 65 66 36
triangle 64 66 67 37
triangle 64 67 68 38
triangle 64 68 63 0
plane 0 0 1 -8 -4 -8 2 0 0 1 root
plane 0 0 -1 -8 -4 8 3 0 0 19
plane -1 0 0 8 -4 -8 4 0 0 23
plane 1 0 0 -8 -4 -8 5 0 0 27
plane 0 -1 0 -8 8 8 6 0 0 31
plane -0 1 0 -8 -4 8 0 0 0 35
objectend
clumpbegin
object POOL
clumpend
modelend
