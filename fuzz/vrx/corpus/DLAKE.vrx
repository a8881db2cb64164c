# room DLAKE, made by vcontent from the level's sources
objectbegin DLAKE 0 2 0 12.8062487
vertex -8 -4 -8 uv -2 1
vertex 8 -4 -8 uv 2 1
vertex 8 -0.5 -8 uv 2 0.125
vertex -8 -0.5 -8 uv -2 0.125
vertex -8 -0.5 -8 uv -2 0.125
vertex 8 -0.5 -8 uv 2 0.125
vertex 8 8 -8 uv 2 -2
vertex -8 8 -8 uv -2 -2
vertex -8 -4 8 uv -2 1
vertex -2 -4 8 uv -0.5 1
vertex -2 -0.5 8 uv -0.5 0.125
vertex -8 -0.5 8 uv -2 0.125
vertex -8 -0.5 8 uv -2 0.125
vertex -2 -0.5 8 uv -0.5 0.125
vertex -2 0 8 uv -0.5 -0
vertex -2 4 8 uv -0.5 -1
vertex -2 8 8 uv -0.5 -2
vertex -8 8 8 uv -2 -2
vertex 2 -4 8 uv 0.5 1
vertex 8 -4 8 uv 2 1
vertex 8 -0.5 8 uv 2 0.125
vertex 2 -0.5 8 uv 0.5 0.125
vertex 2 -0.5 8 uv 0.5 0.125
vertex 8 -0.5 8 uv 2 0.125
vertex 8 8 8 uv 2 -2
vertex 2 8 8 uv 0.5 -2
vertex 2 4 8 uv 0.5 -1
vertex 2 0 8 uv 0.5 -0
vertex -2 -4 8 uv -0.5 1
vertex 2 -4 8 uv 0.5 1
vertex 2 -0.5 8 uv 0.5 0.125
vertex -2 -0.5 8 uv -0.5 0.125
vertex -2 -0.5 8 uv -0.5 0.125
vertex 2 -0.5 8 uv 0.5 0.125
vertex 2 0 8 uv 0.5 -0
vertex -2 0 8 uv -0.5 -0
vertex -2 4 8 uv -0.5 -1
vertex 2 4 8 uv 0.5 -1
vertex 2 8 8 uv 0.5 -2
vertex -2 8 8 uv -0.5 -2
vertex 8 -4 -8 uv -5.5 1
vertex 8 -0.5 -8 uv -5.5 0.125
vertex 8 -0.5 8 uv -1.5 0.125
vertex 8 -4 8 uv -1.5 1
vertex 8 -0.5 -8 uv -5.5 0.125
vertex 8 8 -8 uv -5.5 -2
vertex 8 8 8 uv -1.5 -2
vertex 8 -0.5 8 uv -1.5 0.125
vertex -8 -4 -8 uv -5.5 1
vertex -8 -0.5 -8 uv -5.5 0.125
vertex -8 -0.5 8 uv -1.5 0.125
vertex -8 -4 8 uv -1.5 1
vertex -8 -0.5 -8 uv -5.5 0.125
vertex -8 8 -8 uv -5.5 -2
vertex -8 8 8 uv -1.5 -2
vertex -8 -0.5 8 uv -1.5 0.125
vertex -8 8 -8 uv -2 -5.5
vertex -8 8 8 uv -2 -1.5
vertex -2 8 8 uv -0.5 -1.5
vertex 2 8 8 uv 0.5 -1.5
vertex 8 8 8 uv 2 -1.5
vertex 8 8 -8 uv 2 -5.5
vertex -8 -4 -8 uv -2 -5.5
vertex -8 -4 8 uv -2 -1.5
vertex -2 -4 8 uv -0.5 -1.5
vertex 2 -4 8 uv 0.5 -1.5
vertex 8 -4 8 uv 2 -1.5
vertex 8 -4 -8 uv 2 -5.5
surface 0.300000012 0.699999988 0
opacity 1
texture WATER2
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 5 6 7 4
triangle 5 7 8 0
surface 0.300000012 0.699999988 0
opacity 1
texture WATER2
lightsampling FACET
triangle 9 11 10 6
triangle 9 12 11 7
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 13 15 14 8
triangle 13 16 15 9
triangle 13 17 16 10
triangle 13 18 17 11
surface 0.300000012 0.699999988 0
opacity 1
texture WATER2
lightsampling FACET
triangle 19 21 20 12
triangle 19 22 21 13
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 24 26 25 14
triangle 24 27 26 15
triangle 24 28 27 16
triangle 24 23 28 17
surface 0.300000012 0.699999988 0
opacity 1
texture WATER2
lightsampling FACET
triangle 29 31 30 18
triangle 29 32 31 19
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 33 35 34 20
triangle 33 36 35 21
triangle 37 39 38 22
triangle 37 40 39 0
surface 0.300000012 0.699999988 0
opacity 1
texture WATER2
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
texture WATER2
lightsampling FACET
triangle 49 50 51 28
triangle 49 51 52 29
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 53 54 55 30
triangle 53 55 56 0
surface 0.300000012 0.699999988 0
opacity 1
texture ROOF
lightsampling FACET
triangle 57 59 58 32
triangle 57 60 59 33
triangle 57 61 60 34
triangle 57 62 61 0
surface 0.300000012 0.699999988 0
opacity 1
texture SAND
lightsampling FACET
triangle 63 64 65 36
triangle 63 65 66 37
triangle 63 66 67 38
triangle 63 67 68 0
plane 0 0 1 -8 -4 -8 2 0 0 1 root
plane 0 0 -1 -8 -4 8 3 0 0 5
plane -1 0 0 8 -4 -8 4 0 0 23
plane 1 0 0 -8 -4 -8 5 0 0 27
plane 0 -1 0 -8 8 -8 6 0 0 31
plane 0 1 0 -8 -4 -8 0 0 0 35
objectend
clumpbegin
object DLAKE
clumpend
modelend
